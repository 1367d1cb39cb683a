#pragma once

#include <cstdio>
#include <optional>
#include <string>

#include "support/temp_tree.h"

namespace tallisk::testing {

// What `command` prints through the shell, or nothing when it fails.
inline std::optional<std::string> Capture(const std::string& command) {
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return std::nullopt;
  std::string text;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) text.append(buffer, n);
  if (pclose(pipe) != 0) return std::nullopt;
  return text;
}

// `output` of tallisk-count in `format` ("csv" or "json") as Python's csv or json module
// reads it, through structured_reader.py: one line per file, texts as hex of their bytes,
// then the numbers; for json a last line "totals ...". Nothing when Python rejects it.
inline std::optional<std::string> ReadStructured(const std::string& format,
                                                 const std::string& output) {
  TempTree scratch;
  const std::string file = scratch.File("output", output);
  return Capture("'" TALLISK_PYTHON3 "' '" TALLISK_TESTS_APP_DIR "/structured_reader.py' " +
                 format + " '" + file + "'");
}

// The bytes of `text` as lower-case hex, as structured_reader.py prints texts.
inline std::string Hex(const std::string& text) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  for (const unsigned char c : text) {
    hex += kDigits[c >> 4];
    hex += kDigits[c & 15];
  }
  return hex;
}

}  // namespace tallisk::testing

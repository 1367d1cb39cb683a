#pragma once

// How the counting fuzzers read their input: a byte of option bits, a byte for the read size,
// a byte for the search text's length, the search text, then the file's content.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "core/model/count_options.h"

namespace tallisk::fuzz {

struct CountInput {
  unsigned bits;       // the first byte: options, and what the fuzzer takes beyond them
  std::size_t piece;   // bytes a read hands back at most, 1 to 97
  std::string search;  // up to 7 bytes, never a NUL
  std::string content;
  CountOptions options;
};

// The input laid out as above; nothing when it is too short or the search text holds a NUL,
// which no search text can.
inline std::optional<CountInput> ReadCountInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return std::nullopt;
  CountInput input;
  input.bits = data[0];
  input.piece = 1 + data[1] % 97;
  const std::size_t searchSize = std::min<std::size_t>(data[2] % 8, size - 3);
  input.search.assign(reinterpret_cast<const char*>(data) + 3, searchSize);
  input.content.assign(reinterpret_cast<const char*>(data) + 3 + searchSize, size - 3 - searchSize);
  if (input.search.find('\0') != std::string::npos) return std::nullopt;
  input.options.countBlankLines = input.bits & 1;
  input.options.countCommentLines = input.bits & 2;
  input.options.commentKinds = {(input.bits & 4) != 0, (input.bits & 8) != 0,
                                (input.bits & 16) != 0};
  return input;
}

}  // namespace tallisk::fuzz

#pragma once

#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "app/count_command.h"
#include "platform/file_system.h"
#include "platform/posix_file_system.h"

namespace tallisk::testing {

// What a run of tallisk-count gave.
struct ToolResult {
  int status;
  std::string out;
  std::string err;
};

// Runs tallisk-count in-process with `args` (without the program's name) over `fs`.
inline ToolResult RunTool(std::vector<std::string> args, FileSystem& fs) {
  args.insert(args.begin(), "tallisk-count");
  std::vector<const char*> argv;
  for (const std::string& arg : args) argv.push_back(arg.c_str());
  std::ostringstream out, err;
  const int status = RunCountCommand(static_cast<int>(argv.size()), argv.data(), out, err, fs);
  return {status, out.str(), err.str()};
}

// The same over the real file system.
inline ToolResult RunTool(std::vector<std::string> args) {
  PosixFileSystem fs;
  return RunTool(std::move(args), fs);
}

// `more` before `args`.
inline std::vector<std::string> Plus(std::vector<std::string> args, std::vector<std::string> more) {
  args.insert(args.begin(), more.begin(), more.end());
  return args;
}

// The lines of `text`, without their line ends.
inline std::vector<std::string> TextLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The file records of structured_reader.py's output, without its directory, types and totals.
inline std::vector<std::string> FileRecords(const std::string& read) {
  std::vector<std::string> records = TextLines(read);
  std::erase_if(records, [](const std::string& line) {
    return line.starts_with("directory ") || line.starts_with("types ") ||
           line.starts_with("totals ");
  });
  return records;
}

// The bytes that the hexadecimal digits `hex` spell.
inline std::string Unhex(const std::string& hex) {
  std::string bytes;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
    bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
  }
  return bytes;
}

}  // namespace tallisk::testing

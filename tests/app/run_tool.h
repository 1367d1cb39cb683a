#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "app/count_command.h"
#include "platform/posix_file_system.h"

namespace tallisk::testing {

// What a run of tallisk-count gave.
struct ToolResult {
  int status;
  std::string out;
  std::string err;
};

// Runs tallisk-count in-process with `args` (without the program's name) over the real file
// system.
inline ToolResult RunTool(std::vector<std::string> args) {
  args.insert(args.begin(), "tallisk-count");
  std::vector<const char*> argv;
  for (const std::string& arg : args) argv.push_back(arg.c_str());
  std::ostringstream out, err;
  PosixFileSystem fs;
  const int status = RunCountCommand(static_cast<int>(argv.size()), argv.data(), out, err, fs);
  return {status, out.str(), err.str()};
}

// The lines of `text`, without their line ends.
inline std::vector<std::string> TextLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

}  // namespace tallisk::testing

#pragma once

#include <ostream>
#include <string>

#include "platform/file_system.h"

namespace tallisk {

// Exit statuses of tallisk-count, in one place.
enum ExitStatus : int {
  kExitOk = 0,     // the run finished, nothing was passed over
  kExitError = 1,  // an input/output error ended the run, or --keep-going passed over something
  kExitUsage = 2,  // the arguments were wrong, or DIRECTORY is not a directory
};

// Prints one message line on `err`: the program's name, then `subject` when not empty, then
// `text` as the error box words it.
void PrintCountMessage(std::ostream& err, const std::string& subject, const std::string& text);

// Runs tallisk-count with `argv` over `fs`: parses the options, walks the directory and prints
// the run to `out` in the format asked for, as it goes; every message goes to `err`, naming
// the file it is about. A failed write of `out` ends the run like any input/output error.
// Returns the exit status.
int RunCountCommand(int argc, const char* const* argv, std::ostream& out, std::ostream& err,
                    FileSystem& fs);

// RunCountCommand over the real file system.
int RunCountCommand(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

}  // namespace tallisk

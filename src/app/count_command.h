#pragma once

#include <ostream>

#include "app/fd_output_buffer.h"
#include "platform/file_system.h"

namespace tallisk {

// Where a run of tallisk-count may show its progress line: standard error's descriptor, shown
// on only when it is a terminal (ShowsProgress), and standard output's buffer, which takes the
// line off before it writes to the same terminal.
struct CountTerminal {
  int progressFd = -1;               // -1: no progress line
  FdOutputBuffer* output = nullptr;  // nullptr: standard output is no FdOutputBuffer
};

// Exit statuses of tallisk-count, in one place.
enum ExitStatus : int {
  kExitOk = 0,     // the run finished, nothing was passed over
  kExitError = 1,  // an input/output error ended the run, or --keep-going passed over something
  kExitUsage = 2,  // the arguments were wrong, or DIRECTORY is not a directory
};

// Runs tallisk-count with `argv` over `fs`: parses the options, walks the directory and prints
// the run to `out` in the format asked for, as it goes; every message goes to `err`, naming
// the file it is about. A failed write of `out` ends the run like any input/output error.
// Returns the exit status.
int RunCountCommand(int argc, const char* const* argv, std::ostream& out, std::ostream& err,
                    FileSystem& fs, const CountTerminal& terminal = {});

// RunCountCommand over the real file system.
int RunCountCommand(int argc, const char* const* argv, std::ostream& out, std::ostream& err,
                    const CountTerminal& terminal = {});

}  // namespace tallisk

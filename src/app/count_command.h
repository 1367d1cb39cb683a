#pragma once

#include <ostream>

namespace tallisk {

// Exit statuses of tallisk-count, in one place.
enum ExitStatus : int {
  kExitOk = 0,     // the run finished
  kExitError = 1,  // an input/output error ended the run
  kExitUsage = 2,  // the arguments were wrong
};

// Runs tallisk-count with `argv`: parses the options, walks the directory and prints the
// log to `out`, one entry per line; errors and usage go to `err`. Returns the exit status.
int RunCountCommand(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

}  // namespace tallisk

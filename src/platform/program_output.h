#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace tallisk {

// What running a program gave.
struct ProgramOutput {
  bool started = false;  // false: no such program (or it could not be started)
  int status = -1;       // its exit status; -1 when a signal ended it
  std::string out;       // its standard output
  std::string err;       // its standard error
  bool cut = false;      // it wrote more than the limit: the run was stopped there
};

// Runs `argv` (argv[0] found on PATH, no shell) with the process's environment, standard input
// from /dev/null, and waits for it, gathering at most `limit` bytes of each output stream.
ProgramOutput RunProgram(const std::vector<std::string>& argv, std::size_t limit);

}  // namespace tallisk

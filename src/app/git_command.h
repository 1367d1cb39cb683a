#pragma once

#include <ostream>

#include "app/count_arguments.h"
#include "platform/file_system.h"

namespace tallisk {

// Carries out a command line of tallisk-count that reads git (--git, --diff), already read
// into `arguments` from `argv`: over libgit2 where the program links it (git_diff_command.cpp),
// else by handing `argv` to the program that does (git_command_elsewhere.cpp). Prints to
// `out`, messages to `err`; returns the exit status.
int RunGitCommand(const CountArguments& arguments, int argc, const char* const* argv,
                  std::ostream& out, std::ostream& err, FileSystem& fs);

}  // namespace tallisk

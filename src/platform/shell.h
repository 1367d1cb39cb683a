#pragma once

#include <string>

namespace tallisk {

// The desktop's way of opening a program, document, web address or mail link.
class Shell {
 public:
  virtual ~Shell() = default;
  // Opens `target` with `parameters` and does not wait. Returns a number above 32 for
  // success and 32 or below otherwise.
  virtual int Open(const std::string& target, const std::string& parameters) = 0;
};

// The shell used by ShellOpen. Until one is installed, a shell that opens nothing and
// answers 2 (not found).
Shell& CurrentShell();

// Makes `shell` the current one (nullptr restores the default); the caller keeps ownership
// and returns the previous shell.
Shell* InstallShell(Shell* shell);

}  // namespace tallisk

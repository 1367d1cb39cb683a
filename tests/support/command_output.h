#pragma once

#include <cstdio>
#include <optional>
#include <string>

namespace tallisk::testing {

// Runs `command` through the shell and gives its standard output; nullopt when it fails.
inline std::optional<std::string> CommandOutput(const std::string& command) {
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return std::nullopt;
  std::string out;
  char buffer[4096];
  while (const std::size_t got = fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, got);
  return pclose(pipe) == 0 ? std::optional<std::string>(out) : std::nullopt;
}

inline bool HaveGit() {
  return CommandOutput("git --version >/dev/null 2>&1").has_value();
}

}  // namespace tallisk::testing

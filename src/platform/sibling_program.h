#pragma once

#include <string>

namespace tallisk {

// Replaces this process by the program `name` installed with it: the file of that name in this
// program's own folder, or else in `relativeFolder` from there (as "../libexec/tallisk"), run
// with `argv` (ended by nullptr). Returns only when neither can be started, with the errno of
// the last try.
int ExecSibling(const std::string& name, const std::string& relativeFolder,
                const char* const* argv);

}  // namespace tallisk

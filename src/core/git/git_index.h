#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tallisk {

// The paths a git index (".git/index", versions 2 to 4) tracks, relative to the work tree's
// top, sorted bytewise and each once; empty for an index that cannot be read. `hashSize` is
// the repository's object name size: 20 (SHA-1) or 32 (SHA-256).
std::vector<std::string> TrackedPaths(std::string_view index, std::size_t hashSize = 20);

}  // namespace tallisk

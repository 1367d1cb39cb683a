#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/io_error.h"

namespace tallisk {

// What reading a git index gave.
struct IndexPaths {
  std::vector<std::string> paths;  // relative to the work tree's top, sorted bytewise, each once
  std::string problem;             // why the index could not be read whole; empty when it was
  IoError::Text problemText = IoError::Text::kNone;  // which of the messages `problem` is
};

// The paths a git index (".git/index", versions 2 to 4) tracks. `hashSize` is the repository's
// object name size: 20 (SHA-1) or 32 (SHA-256). An index that is cut short or damaged anywhere,
// or that holds its entries elsewhere (a split index, a sparse one), gives no paths and says
// why, as git refuses such an index rather than read part of it.
IndexPaths TrackedPaths(std::string_view index, std::size_t hashSize = 20);

}  // namespace tallisk

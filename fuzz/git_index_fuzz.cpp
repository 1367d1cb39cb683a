// The index reader on any bytes, as they are and with their right checksum after them (so that
// the entries are read past the check): it reads the index whole or gives nothing and says
// why, and what it gives is sorted, each path once and none empty.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/git/git_index.h"
#include "platform/object_hash.h"

namespace {

void Check(std::string_view index, std::size_t hashSize) {
  const tallisk::IndexPaths read = tallisk::TrackedPaths(index, hashSize);
  if (!read.problem.empty() && !read.paths.empty()) std::abort();
  if (!std::is_sorted(read.paths.begin(), read.paths.end())) std::abort();
  if (std::adjacent_find(read.paths.begin(), read.paths.end()) != read.paths.end()) std::abort();
  for (const auto& path : read.paths) {
    if (path.empty()) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view index(reinterpret_cast<const char*>(data), size);
  for (const std::size_t hashSize : {std::size_t{20}, std::size_t{32}}) {
    Check(index, hashSize);
    Check(std::string(index) + tallisk::ObjectHash(index, hashSize), hashSize);
  }
  return 0;
}

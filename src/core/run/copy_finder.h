#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/file_system.h"

namespace tallisk {

// Tells a file whose bytes equal those of a file met before (a copy, a hard link or a symbolic
// link to it) from a file met first, by its size and the hash of its bytes, confirmed byte for
// byte by reading both. It keeps the path of each file met first, so its memory grows with the
// number of files; a copy is also remembered by path, for a later type of the run that finds
// it again.
class CopyFinder {
 public:
  explicit CopyFinder(FileSystem& fs) : fs_(fs) {}

  // Whether the file at `path`, of `size` bytes hashing to `hash`, holds the bytes of a file
  // given before; if not, it is kept as met first. Throws IoError when reading one of the two
  // fails.
  bool IsCopy(const std::string& path, std::int64_t size, std::uint64_t hash);

  // Whether `path` was found a copy before.
  bool WasCopy(const std::string& path) const { return copies_.contains(path); }

  // How many files were found copies.
  std::int64_t copies() const { return static_cast<std::int64_t>(copies_.size()); }

 private:
  struct Key {
    std::int64_t size;
    std::uint64_t hash;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    std::size_t operator()(const Key& key) const noexcept {
      return static_cast<std::size_t>(key.hash ^ static_cast<std::uint64_t>(key.size));
    }
  };

  FileSystem& fs_;
  std::unordered_map<Key, std::vector<std::string>, KeyHash> first_;  // a collision is rare
  std::unordered_set<std::string> copies_;
};

// Whether the files at `a` and `b` hold the same bytes, read side by side; a file that has
// gone holds none. Throws IoError when a read fails.
bool SameBytes(FileSystem& fs, const std::string& a, const std::string& b);

}  // namespace tallisk

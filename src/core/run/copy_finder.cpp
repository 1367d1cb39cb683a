/*
 * Finds copies in two stages: size and hash pick the candidates, then a comparison block by block
 * decides, so files that merely collide stay apart in one candidate list.
 */
#include "core/run/copy_finder.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

namespace tallisk {
namespace {

// Reads up to `size` bytes of `file` into `buffer`: fewer only at its end.
std::size_t ReadFull(InputFile* file, char* buffer, std::size_t size) {
  std::size_t got = 0;
  // Reads on after a short read, so that both files' blocks stay aligned; a null file gives 0
  // bytes and compares as empty.
  while (file && got < size) {
    const std::size_t n = file->Read(buffer + got, size - got);
    if (n == 0) break;
    got += n;
  }
  return got;
}

}  // namespace

bool CopyFinder::IsCopy(const std::string& path, std::int64_t size, std::uint64_t hash) {
  std::vector<std::string>& firsts = first_[Key{size, hash}];
  for (const std::string& first : firsts) {
    // A path met again is not compared with itself, or it would count as its own copy.
    if (first != path && SameBytes(fs_, first, path)) {
      copies_.insert(path);
      return true;
    }
  }
  firsts.push_back(path);
  return false;
}

bool SameBytes(FileSystem& fs, const std::string& a, const std::string& b) {
  const std::unique_ptr<InputFile> first = fs.OpenRead(a);
  const std::unique_ptr<InputFile> second = fs.OpenRead(b);
  constexpr std::size_t kBlock = 64 * 1024;
  std::vector<char> one(kBlock), two(kBlock);
  for (;;) {
    const std::size_t got = ReadFull(first.get(), one.data(), kBlock);
    if (ReadFull(second.get(), two.data(), kBlock) != got) return false;
    if (std::memcmp(one.data(), two.data(), got) != 0) return false;
    // Both ended together: files of 100 KiB match on 64, then 36. At exactly 64 KiB a second round
    // reads 0 and ends here.
    if (got < kBlock) return true;
  }
}

}  // namespace tallisk

// The pack reader on any entries: the input names up to eight objects and where each starts in
// the bytes after the names, which become a pack with an index made for them. Each object is
// read, its deltas against the others resolved; a read gives an object or nothing, never
// bytes outside the pack (AddressSanitizer watches), and the same again from a fresh cache.
// What it gives is also read as a tree.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/git_pack.h"
#include "platform/git_tree_entries.h"

namespace {

void Put32(std::vector<unsigned char>& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8)
    out.push_back(static_cast<unsigned char>(value >> shift));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const std::size_t count = data[0] % 9;
  if (size < 1 + 2 * count) return 0;
  std::vector<std::uint32_t> offsets;
  for (std::size_t i = 0; i < count; ++i) {
    offsets.push_back(12 + (std::uint32_t{data[1 + 2 * i]} << 8 | data[2 + 2 * i]));
  }
  const std::size_t body = 1 + 2 * count;

  std::vector<unsigned char> pack = {'P', 'A', 'C', 'K'};
  Put32(pack, 2);
  Put32(pack, static_cast<std::uint32_t>(count));
  pack.insert(pack.end(), data + body, data + size);
  pack.resize(pack.size() + 20);  // the checksum, not checked

  // Object i's id is i followed by zeros, so that a reference delta can name another.
  std::vector<unsigned char> index = {0xff, 't', 'O', 'c', 0, 0, 0, 2};
  for (std::size_t first = 0; first < 256; ++first) {
    Put32(index, static_cast<std::uint32_t>(std::min(first + 1, count)));
  }
  for (std::size_t i = 0; i < count; ++i) {
    index.push_back(static_cast<unsigned char>(i));
    index.resize(index.size() + 19);
  }
  index.resize(index.size() + 4 * count);  // checksums
  for (const std::uint32_t offset : offsets) Put32(index, offset);
  index.resize(index.size() + 40);

  const std::optional<tallisk::GitPack> opened = tallisk::GitPack::Over(index, pack);
  if (!opened || opened->Count() != count) std::abort();
  tallisk::GitBaseCache bases(1 << 16);
  tallisk::GitInflater inflater;
  for (std::size_t i = 0; i < count; ++i) {
    const std::optional<std::uint64_t> at = opened->Find(opened->IdAt(i));
    if (!at || *at != offsets[i]) std::abort();
    const std::optional<tallisk::GitPack::Object> read = opened->ReadAt(*at, bases, inflater);
    tallisk::GitBaseCache fresh(1 << 16);
    const std::optional<tallisk::GitPack::Object> again = opened->ReadAt(*at, fresh, inflater);
    if (read.has_value() != again.has_value()) std::abort();
    if (!read) continue;
    if (read->type < 1 || read->type > 4 || read->bytes != again->bytes) std::abort();
    tallisk::ParseGitTree(read->bytes);
  }
  return 0;
}

#include "core/git/git_index.h"

#include <algorithm>
#include <cstdint>

#include "platform/object_hash.h"

namespace tallisk {
namespace {

std::uint32_t BigEndian(std::string_view bytes, std::size_t at, std::size_t size) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < size; ++i)
    value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

constexpr char kDamaged[] = "Git-Index beschädigt oder abgeschnitten";
constexpr char kElsewhere[] =
    "Git-Index geteilt oder ausgedünnt (split index, sparse index): nur git selbst liest ihn";

IndexPaths Problem(const char* problem) {
  return IndexPaths{
      {},
      problem,
      problem == kDamaged ? IoError::Text::kIndexDamaged : IoError::Text::kIndexElsewhere};
}

}  // namespace

// The layout is git's own (Documentation/gitformat-index.txt): a header, then per entry its
// stat data, mode, object name and flags, then the path, NUL-padded to 8 bytes before version
// 4 and cut against the path before it from version 4 on; then the extensions, each a
// signature and a size, and the checksum over all of it.
IndexPaths TrackedPaths(std::string_view index, std::size_t hashSize) {
  if (index.size() < 12 || !index.starts_with("DIRC")) return Problem(kDamaged);
  const std::uint32_t version = BigEndian(index, 4, 4);
  if (version < 2 || version > 4) return Problem(kDamaged);
  const std::uint32_t count = BigEndian(index, 8, 4);
  const std::size_t fixed = 40 + hashSize + 2;  // stat data, object name, flags
  std::size_t at = 12;
  std::string path;
  IndexPaths read;
  bool unnamed = false;
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::size_t start = at;
    if (index.size() - at < fixed) return Problem(kDamaged);
    const std::uint32_t mode = BigEndian(index, at + 24, 4);
    const std::uint32_t flags = BigEndian(index, at + fixed - 2, 2);
    at += fixed;
    if (version >= 3 && (flags & 0x4000) != 0) at += 2;  // extended flags
    if (version == 4) {
      // How much of the previous path to drop, in git's offset varint.
      std::uint64_t drop = 0;
      for (bool first = true;; first = false) {
        if (at >= index.size() || drop > index.size()) return Problem(kDamaged);
        const auto byte = static_cast<unsigned char>(index[at++]);
        drop = (first ? 0 : (drop + 1) << 7) | (byte & 0x7f);
        if ((byte & 0x80) == 0) break;
      }
      if (drop > path.size()) return Problem(kDamaged);
      path.resize(path.size() - drop);
    } else {
      path.clear();
    }
    const std::size_t end = at <= index.size() ? index.find('\0', at) : std::string_view::npos;
    if (end == std::string_view::npos) return Problem(kDamaged);
    path.append(index.substr(at, end - at));
    at = version == 4 ? end + 1 : start + ((end - start + 8) & ~std::size_t{7});
    if (at > index.size()) return Problem(kDamaged);
    // Only a split index has entries without a path: those replace shared entries.
    unnamed = unnamed || path.empty();
    // A sparse index stands for a whole folder by one entry.
    if ((mode & 0170000) == 0040000) return Problem(kElsewhere);
    // Entries of a conflict repeat their path once per stage.
    if (read.paths.empty() || read.paths.back() != path) read.paths.push_back(path);
  }
  // The extensions, then the checksum: an index that ends elsewhere is cut or damaged.
  while (index.size() - at > hashSize) {
    if (index.size() - at < 8 + hashSize) return Problem(kDamaged);
    const std::string_view signature = index.substr(at, 4);
    const std::uint32_t size = BigEndian(index, at + 4, 4);
    if (size > index.size() - at - 8 - hashSize) return Problem(kDamaged);
    // A split index keeps its entries in a shared index besides this one.
    if (signature == "link" || signature == "sdir") return Problem(kElsewhere);
    at += 8 + size;
  }
  // An index written with index.skipHash ends in zeros instead, which git takes unchecked.
  const std::string_view checksum = index.substr(at);
  const bool unchecked =
      checksum.size() == hashSize && checksum.find_first_not_of('\0') == std::string_view::npos;
  if (unnamed || checksum.size() != hashSize ||
      (!unchecked && ObjectHash(index.substr(0, at), hashSize) != checksum)) {
    return Problem(kDamaged);
  }
  if (!std::is_sorted(read.paths.begin(), read.paths.end())) {
    std::sort(read.paths.begin(), read.paths.end());
    read.paths.erase(std::unique(read.paths.begin(), read.paths.end()), read.paths.end());
  }
  return read;
}

}  // namespace tallisk

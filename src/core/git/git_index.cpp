#include "core/git/git_index.h"

#include <algorithm>
#include <cstdint>

namespace tallisk {
namespace {

std::uint32_t BigEndian(std::string_view bytes, std::size_t at, std::size_t size) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < size; ++i)
    value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

}  // namespace

// The layout is git's own (Documentation/gitformat-index.txt): a header, then per entry its
// stat data, mode, object name and flags, then the path, NUL-padded to 8 bytes before version
// 4 and cut against the path before it from version 4 on. Extensions after the entries hold
// nothing a listing needs.
std::vector<std::string> TrackedPaths(std::string_view index, std::size_t hashSize) {
  std::vector<std::string> paths;
  if (index.size() < 12 || !index.starts_with("DIRC")) return paths;
  const std::uint32_t version = BigEndian(index, 4, 4);
  if (version < 2 || version > 4) return paths;
  const std::uint32_t count = BigEndian(index, 8, 4);
  const std::size_t fixed = 40 + hashSize + 2;  // stat data, object name, flags
  std::size_t at = 12;
  std::string path;
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::size_t start = at;
    if (index.size() - at < fixed) return {};
    const std::uint32_t flags = BigEndian(index, at + fixed - 2, 2);
    at += fixed;
    if (version >= 3 && (flags & 0x4000) != 0) at += 2;  // extended flags
    if (version == 4) {
      // How much of the previous path to drop, in git's offset varint.
      std::uint64_t drop = 0;
      for (bool first = true;; first = false) {
        if (at >= index.size() || drop > index.size()) return {};
        const auto byte = static_cast<unsigned char>(index[at++]);
        drop = (first ? 0 : (drop + 1) << 7) | (byte & 0x7f);
        if ((byte & 0x80) == 0) break;
      }
      if (drop > path.size()) return {};
      path.resize(path.size() - drop);
    } else {
      path.clear();
    }
    const std::size_t end = at <= index.size() ? index.find('\0', at) : std::string_view::npos;
    if (end == std::string_view::npos) return {};
    path.append(index.substr(at, end - at));
    at = version == 4 ? end + 1 : start + ((end - start + 8) & ~std::size_t{7});
    if (at > index.size()) return {};
    // Entries of a conflict repeat their path once per stage.
    if (paths.empty() || paths.back() != path) paths.push_back(path);
  }
  if (!std::is_sorted(paths.begin(), paths.end())) {
    std::sort(paths.begin(), paths.end());
    paths.erase(std::unique(paths.begin(), paths.end()), paths.end());
  }
  return paths;
}

}  // namespace tallisk

/*
 * Walks the raw bytes of a git tree once, front to back, making one entry per record in stored
 * order; one malformed record discards them all, while empty input gives an empty list.
 */
#include "git_tree_entries.h"

#include <cstring>

namespace tallisk {

std::optional<std::vector<GitTreeEntry>> ParseGitTree(std::string_view bytes) {
  std::vector<GitTreeEntry> entries;
  std::size_t at = 0;
  while (at < bytes.size()) {
    // The mode: octal digits, at most 16 bits of them, then a space.
    std::uint32_t mode = 0;
    const std::size_t modeStart = at;
    while (at < bytes.size() && bytes[at] >= '0' && bytes[at] <= '7' && at - modeStart < 6) {
      mode = mode * 8 + static_cast<std::uint32_t>(bytes[at++] - '0');
    }
    // Six octal digits can reach 0777777, past 16 bits, hence the range check; the last test also
    // steps over the space.
    if (at == modeStart || mode > 0xffff || at >= bytes.size() || bytes[at++] != ' ') {
      return std::nullopt;
    }
    const std::size_t nul = bytes.find('\0', at);
    if (nul == std::string_view::npos || nul == at || nul - at > 0xffff ||
        bytes.size() - (nul + 1) < 20) {
      return std::nullopt;
    }
    GitTreeEntry& entry = entries.emplace_back();
    entry.name.assign(bytes.substr(at, nul - at));
    std::memcpy(entry.id.bytes.data(), bytes.data() + nul + 1, 20);
    // The top four bits hold the file type: 0100644 masks to 0100000 and falls to the default, a
    // file.
    switch (mode & 0170000) {
      case 0040000:
        entry.kind = GitTreeEntry::Kind::kTree;
        break;
      case 0120000:
        entry.kind = GitTreeEntry::Kind::kLink;
        break;
      case 0160000:
        entry.kind = GitTreeEntry::Kind::kSubmodule;
        break;
      default:
        entry.kind = GitTreeEntry::Kind::kFile;
        break;
    }
    at = nul + 21;
  }
  return entries;
}

}  // namespace tallisk

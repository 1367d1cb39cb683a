#include "mask_match.h"

#include "ascii_case.h"
#include "path_parts.h"

namespace tallisk {

bool MaskMatches(std::string_view mask, std::string_view name) noexcept {
  if (mask == "*.*") return true;

  // Iterative wildcard match with backtracking to the last "*": linear in practice and
  // never recursive, so a long mask cannot exhaust the stack.
  std::size_t m = 0, n = 0;
  std::size_t starMask = std::string_view::npos, starName = 0;
  while (n < name.size()) {
    if (m < mask.size() && mask[m] == '*') {
      starMask = m++;
      starName = n;
    } else if (m < mask.size() && (mask[m] == '?' || AsciiUpper(mask[m]) == AsciiUpper(name[n]))) {
      ++m;
      ++n;
    } else if (starMask != std::string_view::npos) {
      m = starMask + 1;
      n = ++starName;
    } else {
      return false;
    }
  }
  while (m < mask.size() && mask[m] == '*') ++m;
  return m == mask.size();
}

bool PathMaskMatches(std::string_view mask, std::string_view path) noexcept {
  if (mask.starts_with('/')) mask.remove_prefix(1);
  if (mask.ends_with('/')) mask.remove_suffix(1);
  return PartsMatch(mask, path, !path.empty(), MaskMatches);
}

}  // namespace tallisk

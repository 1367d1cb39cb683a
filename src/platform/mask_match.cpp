#include "mask_match.h"

#include "ascii_case.h"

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

namespace {

// Cuts the part before the first "/" off `text`.
std::string_view TakePart(std::string_view& text) noexcept {
  const std::size_t slash = text.find('/');
  const std::string_view part = text.substr(0, slash);
  text = slash == std::string_view::npos ? std::string_view() : text.substr(slash + 1);
  return part;
}

bool PartsMatch(std::string_view mask, std::string_view path, bool pathLeft) noexcept {
  while (!mask.empty()) {
    const std::string_view part = TakePart(mask);
    if (part == "**") {
      // Try the rest of the mask at every later part of the path, the shortest run first. A
      // run of "**" is one; one at the end needs a part to match ("a/**" is what a holds).
      while (mask == "**" || mask.starts_with("**/")) TakePart(mask);
      if (mask.empty()) return pathLeft;
      for (;;) {
        if (PartsMatch(mask, path, pathLeft)) return true;
        if (!pathLeft) return false;
        TakePart(path);
        pathLeft = !path.empty();
      }
    }
    if (!pathLeft || !MaskMatches(part, TakePart(path))) return false;
    pathLeft = !path.empty();
  }
  return !pathLeft;
}

}  // namespace

bool PathMaskMatches(std::string_view mask, std::string_view path) noexcept {
  if (mask.starts_with('/')) mask.remove_prefix(1);
  if (mask.ends_with('/')) mask.remove_suffix(1);
  return PartsMatch(mask, path, !path.empty());
}

}  // namespace tallisk

#pragma once

#include <string_view>

namespace tallisk {

// Cuts the part before the first "/" off `text` and returns it.
inline std::string_view TakePart(std::string_view& text) noexcept {
  const std::size_t slash = text.find('/');
  const std::string_view part = text.substr(0, slash);
  text = slash == std::string_view::npos ? std::string_view() : text.substr(slash + 1);
  return part;
}

// True when the relative `path` matches `glob` part by part: `partMatches(globPart, pathPart)`
// judges one part of each, and a part "**" matches any number of parts, also none, except at
// the end, where it needs one ("a/**" is what a holds). `pathLeft` says whether `path` still
// holds a part (an empty part included).
template <class PartMatches>
bool PartsMatch(std::string_view glob, std::string_view path, bool pathLeft,
                const PartMatches& partMatches) {
  while (!glob.empty()) {
    const std::string_view part = TakePart(glob);
    if (part == "**") {
      // Try the rest of the glob at every later part of the path, the shortest run first. A
      // run of "**" is one.
      while (glob == "**" || glob.starts_with("**/")) TakePart(glob);
      if (glob.empty()) return pathLeft;
      for (;;) {
        if (PartsMatch(glob, path, pathLeft, partMatches)) return true;
        if (!pathLeft) return false;
        TakePart(path);
        pathLeft = !path.empty();
      }
    }
    if (!pathLeft || !partMatches(part, TakePart(path))) return false;
    pathLeft = !path.empty();
  }
  return !pathLeft;
}

}  // namespace tallisk

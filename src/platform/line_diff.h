#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace tallisk {

// One stretch of a line diff: `oldLines` lines of the old text from line `oldStart` on are
// replaced by `newLines` lines of the new one from `newStart` on. Lines count from 1; a start
// of a stretch with no lines is the line before it.
struct LineHunk {
  std::int64_t oldStart = 0, oldLines = 0;
  std::int64_t newStart = 0, newLines = 0;
  friend bool operator==(const LineHunk&, const LineHunk&) = default;
};

// The line diff of `before` against `after` exactly as git computes it by default (Myers'
// algorithm with the indent heuristic, through libgit2's xdiff), without context lines, so
// that changes one unchanged line apart are separate stretches. A line ends at LF and holds
// everything before it, CR included; a last line without LF differs from the same line with
// one. Both texts are taken as text, whatever they hold: LooksBinary() tells git's verdict.
std::vector<LineHunk> DiffLines(std::string_view before, std::string_view after);

// Whether git takes `bytes` for a binary file in a diff: a NUL among its first 8,000 bytes.
bool LooksBinary(std::string_view bytes) noexcept;

}  // namespace tallisk

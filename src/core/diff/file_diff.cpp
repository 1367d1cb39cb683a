/*
 * Sorts the lines of a file's two states into unchanged, changed in place, added and removed, and
 * counts each group by line kind. CompareFile settles the cheap cases first: a file present on one
 * side, then equal bytes, then binary content. What is left is walked hunk by hunk against two
 * kind lists, where a line's position, counted from 0, is its index.
 */
#include "core/diff/file_diff.h"

#include <algorithm>
#include <string>

#include "core/syntax/line_kind_list.h"
#include "platform/line_diff.h"

namespace tallisk {
namespace {

void Add(LineKinds& kinds, char kind) {
  if (kind == 'm') {
    ++kinds.Comments;
  } else if (kind == 'b') {
    ++kinds.Blanks;
  } else {
    ++kinds.Code;
  }
}

// Adds the lines [from, to) (counted from 0) of `list` to `kinds`.
void AddRange(LineKinds& kinds, const std::string& list, std::int64_t from, std::int64_t to) {
  for (std::int64_t line = from; line < to; ++line)
    Add(kinds, list[static_cast<std::size_t>(line)]);
}

void AddAll(LineKinds& kinds, const std::string& list) {
  for (const char kind : list) Add(kinds, kind);
}

}  // namespace

FileChange CompareFile(std::optional<std::string_view> before,
                       std::optional<std::string_view> after, const Language* language) {
  FileChange change;
  // At least one side must hold a value, as the text comes from `after` whenever `before` is
  // empty.
  if (!before || !after) {
    change.state = before ? DiffState::kRemoved : DiffState::kAdded;
    const std::string_view text = before ? *before : *after;
    change.binary = LooksBinary(text);
    if (!change.binary) {
      AddAll(before ? change.lines.removed : change.lines.added, LineKindList(text, language));
    }
    return change;
  }
  if (*before == *after) {
    change.binary = LooksBinary(*after);
    if (!change.binary) AddAll(change.lines.same, LineKindList(*after, language));
    return change;
  }
  change.state = DiffState::kModified;
  change.binary = LooksBinary(*before) || LooksBinary(*after);
  if (change.binary) return change;
  const std::string oldKinds = LineKindList(*before, language);
  const std::string newKinds = LineKindList(*after, language);
  std::int64_t next = 0;  // the first new line not yet taken, from 0
  for (const LineHunk& hunk : DiffLines(*before, *after)) {
    // A stretch without new lines starts after the line it names; one with them at it.
    const std::int64_t newFrom = hunk.newLines ? hunk.newStart - 1 : hunk.newStart;
    const std::int64_t oldFrom = hunk.oldLines ? hunk.oldStart - 1 : hunk.oldStart;
    AddRange(change.lines.same, newKinds, next, newFrom);
    // Lines that a hunk both removes and adds are paired from its top. Three old lines at 5
    // replaced by one new line at 5 give `both` 1: index 4 of the new list is modified, nothing is
    // added, and indexes 5 and 6 of the old list are removed.
    const std::int64_t both = std::min(hunk.oldLines, hunk.newLines);
    AddRange(change.lines.modified, newKinds, newFrom, newFrom + both);
    AddRange(change.lines.added, newKinds, newFrom + both, newFrom + hunk.newLines);
    AddRange(change.lines.removed, oldKinds, oldFrom + both, oldFrom + hunk.oldLines);
    next = newFrom + hunk.newLines;
  }
  // No hunk covers the tail after the last change, so it is counted here.
  AddRange(change.lines.same, newKinds, next, static_cast<std::int64_t>(newKinds.size()));
  return change;
}

}  // namespace tallisk

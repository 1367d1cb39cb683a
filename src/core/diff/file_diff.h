#pragma once

#include <optional>
#include <string_view>

#include "core/syntax/language.h"
#include "core/syntax/syntax_counter.h"

namespace tallisk {

// How a file stands between two states of a tree.
enum class DiffState { kSame, kModified, kAdded, kRemoved };

// The lines of one file (or many) between two states, each by its kind: unchanged, changed in
// place (the first lines of a stretch that removes and adds lines, as many as it does both),
// added and removed. Unchanged, changed and added lines take their kind in the new state,
// removed ones in the old.
struct LineChanges {
  LineKinds same, modified, added, removed;

  LineChanges& operator+=(const LineChanges& other) noexcept {
    same += other.same;
    modified += other.modified;
    added += other.added;
    removed += other.removed;
    return *this;
  }
  friend bool operator==(const LineChanges&, const LineChanges&) = default;
};

// What changed in one file.
struct FileChange {
  DiffState state = DiffState::kSame;
  bool binary = false;  // git takes one of its states for binary: it has no lines
  LineChanges lines;
};

// Compares the old and the new bytes of one file (none where it did not exist then), its
// lines sorted by `language` as LineKindList() sorts them, the changed lines found by git's
// line diff (DiffLines). Equal bytes are the same file; bytes that git takes for binary in
// either state give the file a state and no lines.
FileChange CompareFile(std::optional<std::string_view> before,
                       std::optional<std::string_view> after, const Language* language);

}  // namespace tallisk

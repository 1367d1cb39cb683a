/*
 * Holds registry keys in a map under their folded paths, and in each key a list of values with an
 * index by folded name. Lookups therefore ignore the case of A to Z, while keys and values keep
 * the spelling they were first added with.
 */
#include "reg_document.h"

#include <utility>

#include "ascii_case.h"

namespace tallisk {
namespace {

std::string FoldName(std::string_view name) {
  std::string folded(name);
  for (char& c : folded) c = AsciiUpper(c);
  return folded;
}

// The map key of a key path: upper-cased, with NUL as separator (names never hold NUL), so a
// parent sorts right before its children and siblings sort by name as regedit lists them.
std::string FoldPath(std::string_view path) {
  std::string folded = FoldName(path);
  for (char& c : folded) {
    // NUL sorts below every other byte: "A\B" stays ahead of "A-B", where a backslash would put it
    // behind.
    if (c == '\\') c = '\0';
  }
  return folded;
}

constexpr std::string_view kSoftware = "SOFTWARE";
// The length is explicit (8 + 1 + 7) because a plain literal would end at the NUL.
constexpr std::string_view kStoreRoot{"SOFTWARE\0DREVALK", 16};  // the topmost stored key

}  // namespace

const RegValue* RegKeyData::Find(std::string_view name) const {
  const auto found = index_.find(FoldName(name));
  return found == index_.end() ? nullptr : &values_[found->second];
}

bool RegKeyData::Put(RegValue value) {
  // The index holds positions in values_, so the size before push_back is the new value's slot.
  const auto [slot, added] = index_.try_emplace(FoldName(value.name), values_.size());
  if (added) {
    values_.push_back(std::move(value));
    return true;
  }
  RegValue& old = values_[slot->second];
  // False tells the caller that nothing changed.
  if (old.type == value.type && old.data == value.data) return false;
  old.type = value.type;
  old.data = std::move(value.data);
  return true;
}

bool WithinKeyNameLimit(std::string_view path) {
  return kRootKeyName.size() + path.size() <= kMaxKeyNameLength;
}

RegScope ScopeOf(std::string_view path) {
  const std::string folded = FoldPath(path);
  if (folded.empty() || folded == kSoftware) return RegScope::kImplicit;
  if (folded.starts_with(kStoreRoot) &&
      (folded.size() == kStoreRoot.size() || folded[kStoreRoot.size()] == '\0')) {
    return RegScope::kStored;
  }
  return RegScope::kOutside;
}

bool RegDocument::AddKey(std::string_view path) {
  const std::string folded = FoldPath(path);
  if (keys_.find(folded) != keys_.end()) return false;  // its parents exist too
  bool added = false;
  int components = 0;
  // Runs one past the end to close the last component. "Software\Drevalk\X" skips i = 8, then adds
  // the prefixes of length 16 and 18.
  for (std::size_t i = 0; i <= path.size(); ++i) {
    if (i < path.size() && path[i] != '\\') continue;
    if (++components < 2) continue;  // "Software" is not stored
    // Folding keeps the length, so `i` cuts both strings at the same place.
    const std::string_view prefix = std::string_view(folded).substr(0, i);
    if (keys_.find(prefix) == keys_.end()) {
      keys_.emplace(prefix, RegKeyData(std::string(path.substr(0, i))));
      added = true;
    }
  }
  return added;
}

const RegKeyData* RegDocument::FindKey(std::string_view path) const {
  const auto found = keys_.find(FoldPath(path));
  return found == keys_.end() ? nullptr : &found->second;
}

RegKeyData* RegDocument::FindKey(std::string_view path) {
  return const_cast<RegKeyData*>(std::as_const(*this).FindKey(path));
}

}  // namespace tallisk

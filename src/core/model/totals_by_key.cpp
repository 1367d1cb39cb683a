/*
 * Keeps the sums in two structures that must agree: a vector holding the row order and a hash
 * index from key to row position.
 */
#include "core/model/totals_by_key.h"

#include <algorithm>

namespace tallisk {

TotalsByKey::Row& TotalsByKey::RowOf(std::string_view key) {
  // The size before the push is the new row's position: with two rows, a third key gets 2.
  const auto [it, added] = index_.try_emplace(std::string(key), rows_.size());
  if (added) rows_.push_back(Row{std::string(key), {}});
  return rows_[it->second];
}

void TotalsByKey::SortRows(const std::function<bool(const Row&, const Row&)>& before) {
  std::stable_sort(rows_.begin(), rows_.end(), before);
  // Sorting moves rows, so each key's position is stored anew; otherwise RowOf would return
  // another key's row.
  for (std::size_t i = 0; i < rows_.size(); ++i) index_[rows_[i].key] = i;
}

void TotalsByKey::AddKey(std::string_view key) {
  RowOf(key);
}

void TotalsByKey::AddFile(std::string_view key, const FileReport& file) {
  if (!key.empty()) {
    TCountStats& row = RowOf(key).stats;
    row += file.stats;
    row.Files += 1;
  }
  if (file.repeated) return;
  total_ += file.stats;
  total_.Files += 1;
}

}  // namespace tallisk

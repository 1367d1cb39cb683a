#include "app/language_totals.h"

#include <algorithm>

namespace tallisk {

void LanguageTotals::Add(const FileReport& file) {
  TCountStats* totals = &unknown_;
  if (file.language) {
    // A run meets a few dozen languages at most: a list is quicker than a map.
    auto entry = std::find_if(known_.begin(), known_.end(),
                              [&](const Entry& e) { return e.language == file.language->name; });
    if (entry == known_.end()) {
      known_.push_back(Entry{std::string(file.language->name), {}});
      entry = known_.end() - 1;
    }
    totals = &entry->stats;
  }
  *totals += file.stats;
  totals->Files += 1;
}

}  // namespace tallisk

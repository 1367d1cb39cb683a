#pragma once

#include <string>
#include <vector>

#include "core/count_stats.h"
#include "core/report_sink.h"

namespace tallisk {

// The totals of a run per language (tallisk-count --by-language), in the order the languages
// were first met; the files of no known language apart.
class LanguageTotals {
 public:
  struct Entry {
    std::string language;
    TCountStats stats;  // Files counts the files
  };

  void Add(const FileReport& file);

  const std::vector<Entry>& Known() const { return known_; }
  // The files of no known language, counted as without --syntax.
  const TCountStats& Unknown() const { return unknown_; }

 private:
  std::vector<Entry> known_;
  TCountStats unknown_;
};

}  // namespace tallisk

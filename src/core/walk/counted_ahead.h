#pragma once

#include <cstdint>
#include <exception>
#include <vector>

#include "core/model/count_stats.h"
#include "core/model/file_language.h"

namespace tallisk {

// The numbers of the files that the first walk of a run counts for later types, kept until
// those types' turns, so that a file is read once per run however many types find it. The walk
// owns them and hands out places (`Index`); the run stores a file's numbers there when the file
// comes up in walk order, before any later type's turn takes them out again. All on the thread
// that walks and reports.
class CountedAhead {
 public:
  using Index = std::uint32_t;

  // Room for one more file's numbers.
  Index Reserve() {
    entries_.emplace_back();
    return static_cast<Index>(entries_.size() - 1);
  }

  // Keeps what counting the file at `index` gave: its numbers, its language, whether it was
  // left out uncounted (CountOptions::languagesOnly), and what counting it raised.
  void Put(Index index, const TCountStats& stats, std::exception_ptr error,
           FileLanguage language = {}, bool leftOut = false) {
    entries_[index] = Entry{stats, std::move(error), language, leftOut};
  }

  const TCountStats& Stats(Index index) const { return entries_[index].stats; }
  const std::exception_ptr& Error(Index index) const { return entries_[index].error; }
  FileLanguage Language(Index index) const { return entries_[index].language; }
  bool LeftOut(Index index) const { return entries_[index].leftOut; }

 private:
  struct Entry {
    TCountStats stats;
    std::exception_ptr error;  // what counting the file raised
    FileLanguage language;
    bool leftOut = false;
  };
  std::vector<Entry> entries_;
};

// One file's place among the numbers counted ahead.
struct AheadPlace {
  CountedAhead* numbers = nullptr;
  CountedAhead::Index index = 0;
};

}  // namespace tallisk

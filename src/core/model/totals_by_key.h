#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/model/count_stats.h"
#include "core/model/report_sink.h"

namespace tallisk {

// How a table of totals per key is named in each format: the json member and csv column
// ("types", "type"), and the report's heading and first column.
struct TotalsKeyNames {
  std::string_view jsonMember;
  std::string_view csvColumn;
  std::string_view heading;
  std::string_view column;
};

// The names of the totals per file type (--by-type).
inline constexpr TotalsKeyNames kTypeTotalsNames{"types", "type", "Summen je Dateityp:", "Typ"};

// The names of the totals per language (--by-language).
inline constexpr TotalsKeyNames kLanguageTotalsNames{"languages", "language",
                                                     "Summen je Sprache:", "Sprache"};

// Totals per key of a run (a file type, say), one row per key in the order the keys first
// came, and the total over all files, in which a file reported under several keys counts once.
class TotalsByKey {
 public:
  struct Row {
    std::string key;
    TCountStats stats;  // Files counts the files added to the row
  };

  explicit TotalsByKey(const TotalsKeyNames& names) : names_(names) {}

  // Makes a row for `key` now, so it stands in its place also when no file adds to it.
  void AddKey(std::string_view key);
  // Adds one reported file to the row of `key`, made when missing (none for an empty key: a
  // file named as a PATH has no type), and to the total unless the file was reported before.
  void AddFile(std::string_view key, const FileReport& file);

  // Puts the rows in the order `before` gives (a strict weak order), ties as they stand.
  void SortRows(const std::function<bool(const Row&, const Row&)>& before);

  const TotalsKeyNames& names() const { return names_; }
  const std::vector<Row>& rows() const { return rows_; }
  const TCountStats& total() const { return total_; }

 private:
  Row& RowOf(std::string_view key);

  const TotalsKeyNames& names_;
  std::vector<Row> rows_;
  std::unordered_map<std::string, std::size_t> index_;
  TCountStats total_;
};

}  // namespace tallisk

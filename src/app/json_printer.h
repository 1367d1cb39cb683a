#pragma once

#include <ostream>

#include "app/run_printer.h"

namespace tallisk {

// Prints a run as one JSON document:
//   {"directory": ..., "types": [...], "files": [{"type", "path", "lines", "chars", "bytes",
//    "comments", "hits", "blanks"}, ...], "totals": {"files", "lines", "chars", "bytes",
//    "comments", "hits", "blanks"}}
// with one file per line, in walk order; a join's files have "type", "path" and "bytes" and
// its totals "files" and "bytes". With summaryOnly only {"totals": {...}}. A text that is not
// valid UTF-8 stands as {"bytes": "<its bytes in Base64>"} in place of the string. The members
// and their order are those of record_fields.h, which the csv printer shares.
class JsonPrinter final : public RunPrinter {
 public:
  JsonPrinter(std::ostream& out, PrintScope scope) : out_(out), scope_(scope) {}

  void AddFile(const FileReport& file) override;
  void Begin(const RunOptions& options, const std::vector<std::string>& paths) override;
  void EndCount(const CountSummary& summary, std::span<const TotalsByKey* const> byKey) override;
  void EndJoin(const TCountStats& totals) override;

 private:
  void Print(std::string_view text);
  void PrintTotals(const std::string& totals);

  std::ostream& out_;
  PrintScope scope_;
  bool syntax_ = false;  // --syntax: a count's files and totals have code lines
  bool unique_ = false;  // --unique: the totals say how many copies were passed over
  bool anyFile_ = false;
};

}  // namespace tallisk

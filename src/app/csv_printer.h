#pragma once

#include <ostream>
#include <string>

#include "app/language_totals.h"
#include "app/run_printer.h"

namespace tallisk {

// Prints a run as CSV (RFC 4180, records ending in a line feed): the header
// "type,path,lines,chars,bytes,comments,hits" and one record per file in walk order; for a
// join "type,path,bytes". With summaryOnly, a header and one record of the totals instead:
// "files,lines,chars,bytes,comments,hits", for a join "files,bytes". Numbers are plain
// decimal integers; texts are the raw bytes, quoted where needed.
class CsvPrinter final : public RunPrinter {
 public:
  CsvPrinter(std::ostream& out, PrintScope scope) : out_(out), scope_(scope) {}

  void AddLogEntry(std::string_view) override {}
  void AddResultRow(const ResultRow&) override {}
  void AddFile(const FileReport& file) override;
  void Begin(const RunOptions& options) override;
  void EndCount(const CountSummary& summary) override;
  void EndJoin(const TCountStats& totals) override;

 private:
  void Print(const std::string& record);

  std::ostream& out_;
  PrintScope scope_;
  bool syntax_ = false;
  LanguageTotals languages_;
  std::string record_;  // reused, so printing a file allocates nothing once it has grown
};

}  // namespace tallisk

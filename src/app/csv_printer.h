#pragma once

#include <ostream>
#include <string>

#include "app/run_printer.h"

namespace tallisk {

// Prints a run as CSV (RFC 4180, records ending in a line feed): the header
// "type,path,lines,chars,bytes,comments,hits,blanks" and one record per file in walk order;
// for a join "type,path,bytes". With summaryOnly, a header and one record of the totals
// instead: "files,lines,chars,bytes,comments,hits,blanks", for a join "files,bytes". New
// columns go at the end, so readers that take the fields by position keep working. Numbers are
// plain decimal integers; texts are the raw bytes, quoted where needed. The names and their
// order are those of record_fields.h, which the json printer shares.
class CsvPrinter final : public RunPrinter {
 public:
  CsvPrinter(std::ostream& out, PrintScope scope) : out_(out), scope_(scope) {}

  void AddFile(const FileReport& file) override;
  void Begin(const RunOptions& options, const std::vector<std::string>& paths) override;
  void EndCount(const CountSummary& summary, std::span<const TotalsByKey* const> byKey) override;
  void EndJoin(const TCountStats& totals) override;

 private:
  void Print(const std::string& record);
  // Prints the header and the record of `totals`, or with `byKey` one record per key and the
  // total of each table.
  void PrintTotals(const TCountStats& totals, std::span<const TotalsByKey* const> byKey);

  std::ostream& out_;
  PrintScope scope_;
  bool syntax_ = false;  // --syntax: a count's files and totals have code lines
  std::string record_;   // reused, so printing a file allocates nothing once it has grown
};

}  // namespace tallisk

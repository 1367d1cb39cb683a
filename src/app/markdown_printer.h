#pragma once

#include <ostream>
#include <string>
#include <string_view>

#include "app/run_printer.h"

namespace tallisk {

// `text` as the text of a cell of a GitHub-flavoured Markdown table: each of \ | * _ ` [ ] < > ~
// stands behind a "\", "&" and a line break as their character references, so a name shows as
// it is and keeps to its cell.
std::string MarkdownCell(std::string_view text);

// Prints a run as GitHub-flavoured Markdown tables with the csv's column names: one row per
// file in walk order and a last row of the totals; with summaryOnly only the totals, one row,
// or with the totals per key (--by-type, --by-language) one table of them per key, each ending
// in its total. Texts are escaped by MarkdownCell; numbers are plain decimal integers, right
// aligned.
class MarkdownPrinter final : public RunPrinter {
 public:
  MarkdownPrinter(std::ostream& out, PrintScope scope) : out_(out), scope_(scope) {}

  void AddFile(const FileReport& file) override;
  void Begin(const RunOptions& options, const std::vector<std::string>& paths) override;
  void EndCount(const CountSummary& summary, std::span<const TotalsByKey* const> byKey) override;
  void EndJoin(const TCountStats& totals) override;

 private:
  void Print(const std::string& text);
  void PrintTotals(const TCountStats& totals, std::span<const TotalsByKey* const> byKey);

  std::ostream& out_;
  PrintScope scope_;
  bool syntax_ = false;
  std::string row_;  // reused from file to file
};

}  // namespace tallisk

#pragma once

#include <ostream>
#include <string>
#include <string_view>

#include "app/run_printer.h"

namespace tallisk {

// `text` as HTML text or attribute value: & < > " ' as character references; a byte sequence
// that is not UTF-8 as U+FFFD, so the page stays valid UTF-8.
std::string HtmlText(std::string_view text);

// Prints a count as one self-contained HTML page, with no script and nothing to fetch: the
// totals per language sorted by code lines, an inline SVG bar chart of each language's code,
// comment and blank lines, the totals, and one row per file in walk order. The file rows are
// printed as they come and the summary after them, shown above them by the page's style, so
// memory does not grow with the number of files. It needs the totals per language among
// `byKey` (kLanguageTotalsNames) and a --syntax count.
class HtmlPrinter final : public RunPrinter {
 public:
  HtmlPrinter(std::ostream& out, PrintScope scope) : out_(out), scope_(scope) {}

  void AddFile(const FileReport& file) override;
  void Begin(const RunOptions& options, const std::vector<std::string>& paths) override;
  void EndCount(const CountSummary& summary, std::span<const TotalsByKey* const> byKey) override;
  // A join is no count: the page lists nothing.
  void EndJoin(const TCountStats& totals) override;

 private:
  void Print(std::string_view text);

  std::ostream& out_;
  PrintScope scope_;
  std::string row_;
};

}  // namespace tallisk

/*
 * Writes a run as log entries, one per line. Entries and files that arrive during the run pass
 * through the printer's own methods, which drop them under summaryOnly; the closing summary and
 * tables go straight to `entries_`, which filters nothing.
 */
#include "app/report_printer.h"

#include <string>

#include "core/syntax/language.h"
#include "core/text/OrvoTools.h"
#include "core/text/report_text.h"
#include "core/text/totals_table.h"

namespace tallisk {

void ReportPrinter::EntryWriter::AddLogEntry(std::string_view entry) {
  out_.write(entry.data(), static_cast<std::streamsize>(entry.size()));
  out_.put('\n');
}

void ReportPrinter::EntryWriter::AddFile(const FileReport& file) {
  AddLogEntry(FileLogEntry(file));
}

void ReportPrinter::AddLogEntry(std::string_view entry) {
  if (!scope_.summaryOnly) entries_.AddLogEntry(entry);
}

void ReportPrinter::AddFile(const FileReport& file) {
  if (!scope_.summaryOnly) entries_.AddFile(file);
}

void ReportPrinter::EndCount(const CountSummary& summary,
                             std::span<const TotalsByKey* const> byKey) {
  // Passing `*this` instead of `entries_` would lose the summary, since AddLogEntry discards
  // everything under summaryOnly. The tables per key below are written in either mode.
  if (scope_.summaryOnly) WriteSummary(entries_, summary);
  for (const TotalsByKey* table : byKey) WriteTotalsTable(entries_, *table, syntax_);
}

void ReportPrinter::EndJoin(const TCountStats& totals) {
  if (!scope_.summaryOnly) return;
  // A join's report has no summary of its own; these are the count's entries for what a
  // join knows.
  AddJoinSummaryEntries(entries_, totals);
}

}  // namespace tallisk

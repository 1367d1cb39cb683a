#include "app/report_printer.h"

#include <string>

#include "core/OrvoTools.h"
#include "core/report_text.h"
#include "core/totals_table.h"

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
  if (scope_.summaryOnly) WriteSummary(entries_, summary);
  for (const TotalsByKey* table : byKey) WriteTotalsTable(entries_, *table, syntax_);
}

void ReportPrinter::EndJoin(const TCountStats& totals) {
  if (!scope_.summaryOnly) return;
  // A join's report has no summary of its own; these are the count's entries for what a
  // join knows.
  entries_.AddLogEntry("Zusammenfassung:");
  entries_.AddLogEntry("");
  entries_.AddLogEntry(FormatFileSize(totals.Size) + " gesamt");
  entries_.AddLogEntry(GroupThousands(std::to_string(totals.Files)) + " Dateien gesamt");
}

}  // namespace tallisk

#include "app/report_printer.h"

#include <string>

#include "core/OrvoTools.h"

namespace tallisk {

void ReportPrinter::EntryWriter::AddLogEntry(std::string_view entry) {
  out_.write(entry.data(), static_cast<std::streamsize>(entry.size()));
  out_.put('\n');
}

void ReportPrinter::AddLogEntry(std::string_view entry) {
  if (!scope_.summaryOnly) entries_.AddLogEntry(entry);
}

void ReportPrinter::EndCount(const CountSummary& summary) {
  if (scope_.summaryOnly) WriteSummary(entries_, summary);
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

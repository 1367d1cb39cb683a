#include "app/report_printer.h"

#include <algorithm>
#include <string>

#include "core/OrvoTools.h"
#include "core/report_text.h"

namespace tallisk {

void ReportPrinter::EntryWriter::AddLogEntry(std::string_view entry) {
  out_.write(entry.data(), static_cast<std::streamsize>(entry.size()));
  out_.put('\n');
}

void ReportPrinter::AddLogEntry(std::string_view entry) {
  if (!scope_.summaryOnly) entries_.AddLogEntry(entry);
}

void ReportPrinter::Begin(const RunOptions& options) {
  syntax_ = options.count.syntax && !scope_.join;
}

void ReportPrinter::AddFile(const FileReport& file) {
  if (syntax_) languages_.Add(file);
}

namespace {

// A row of the language table: the name, then each number right-aligned in its column.
std::string TableRow(std::string_view name, std::initializer_list<std::string> cells) {
  std::string row(name);
  row.resize(std::max<std::size_t>(row.size() + 1, 22), ' ');
  for (const std::string& cell : cells) {
    row.append(cell.size() < 12 ? 12 - cell.size() : 1, ' ');
    row += cell;
  }
  while (!row.empty() && row.back() == ' ') row.pop_back();
  return row;
}

}  // namespace

void ReportPrinter::EndCount(const CountSummary& summary) {
  if (scope_.summaryOnly) WriteSummary(entries_, summary);
  if (!syntax_) return;
  entries_.AddLogEntry("");
  entries_.AddLogEntry("Sprachen:");
  entries_.AddLogEntry("");
  entries_.AddLogEntry(TableRow("Sprache", {"Dateien", "Zeilen", "Code", "Kommentar", "leer"}));
  for (const LanguageTotals::Entry& entry : languages_.Known()) {
    const TCountStats& t = entry.stats;
    entries_.AddLogEntry(
        TableRow(entry.language, {Grouped(t.Files), Grouped(t.Lines), Grouped(t.Code),
                                  Grouped(t.Comments), Grouped(t.Blanks)}));
  }
  // Files of no known language are counted as without --syntax: they have no code column.
  if (const TCountStats& t = languages_.Unknown(); t.Files > 0) {
    entries_.AddLogEntry(TableRow("ohne bekannte Sprache",
                                  {Grouped(t.Files), Grouped(t.Lines), "", Grouped(t.Comments)}));
  }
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

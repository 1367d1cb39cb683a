#include "app/report_printer.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/syntax/language.h"
#include "core/text/OrvoTools.h"
#include "core/text/report_text.h"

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

namespace {

// Columns a text takes on a terminal: its UTF-8 code points.
std::size_t DisplayWidth(std::string_view text) {
  std::size_t width = 0;
  for (const char c : text) width += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return width;
}

// The numbers of a totals row as the report's table shows them.
std::vector<std::string> Cells(std::string_view key, const TCountStats& stats, bool code) {
  std::vector<std::string> cells = {std::string(key),          Grouped(stats.Files),
                                    Grouped(stats.Lines),      Grouped(stats.Chars),
                                    Grouped(stats.Size),       Grouped(stats.Comments),
                                    Grouped(stats.SearchHits), Grouped(stats.Blanks)};
  if (code) cells.push_back(Grouped(stats.Code));
  return cells;
}

// Writes `table` as entries: its heading, then one line per key and the total, the key left
// and the numbers right aligned in columns.
void WriteTable(ReportSink& sink, const TotalsByKey& table, bool code) {
  std::vector<std::vector<std::string>> lines = {{std::string(table.names().column), "Dateien",
                                                  "Zeilen", "Zeichen", "Bytes", "Kommentare",
                                                  "Treffer", "Leerzeilen"}};
  if (code) lines[0].push_back("Code");
  for (const TotalsByKey::Row& row : table.rows()) {
    lines.push_back(Cells(row.key, row.stats, code));
  }
  lines.push_back(Cells("Gesamt", table.total(), code));
  std::vector<std::size_t> widths(lines[0].size(), 0);
  for (const auto& cells : lines) {
    for (std::size_t i = 0; i < cells.size(); ++i) {
      widths[i] = std::max(widths[i], DisplayWidth(cells[i]));
    }
  }
  sink.AddLogEntry("");
  sink.AddLogEntry(table.names().heading);
  sink.AddLogEntry("");
  for (const auto& cells : lines) {
    std::string entry = cells[0];
    entry.append(widths[0] - DisplayWidth(cells[0]), ' ');
    for (std::size_t i = 1; i < cells.size(); ++i) {
      entry.append(widths[i] - DisplayWidth(cells[i]) + 2, ' ');
      entry += cells[i];
    }
    sink.AddLogEntry(entry);
  }
}

}  // namespace

void ReportPrinter::EndCount(const CountSummary& summary,
                             std::span<const TotalsByKey* const> byKey) {
  if (scope_.summaryOnly) WriteSummary(entries_, summary);
  for (const TotalsByKey* table : byKey) WriteTable(entries_, *table, syntax_);
}

void ReportPrinter::EndJoin(const TCountStats& totals) {
  if (!scope_.summaryOnly) return;
  // A join's report has no summary of its own; these are the count's entries for what a
  // join knows.
  AddJoinSummaryEntries(entries_, totals);
}

}  // namespace tallisk

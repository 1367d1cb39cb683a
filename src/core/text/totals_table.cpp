/*
 * Renders totals kept per key in two forms: a padded text table sent entry by entry to a report
 * sink, and one CSV string that covers several tables. The text form builds its cells as strings
 * before it writes anything, because a column's width is known only once the caption, the rows and
 * the total have been measured. The CSV form needs no widths and appends straight to one string,
 * taking its number columns from the caller's fields through member pointers.
 */
#include "core/text/totals_table.h"

#include <algorithm>
#include <vector>

#include "core/text/csv_field.h"
#include "core/text/report_text.h"

namespace tallisk {
namespace {

// Columns a text takes on a terminal: its UTF-8 code points.
std::size_t DisplayWidth(std::string_view text) {
  std::size_t width = 0;
  // UTF-8 continuation bytes look like 10xxxxxx, so the mask leaves 0x80 for them and they add 0:
  // "ä" is two bytes but counts as 1.
  for (const char c : text) width += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return width;
}

// The numbers of a totals row as the report's table shows them.
std::vector<std::string> Cells(std::string_view key, const TCountStats& stats, bool code) {
  std::vector<std::string> cells = {std::string(key),          Grouped(stats.Files),
                                    Grouped(stats.Lines),      Grouped(stats.Chars),
                                    Grouped(stats.Size),       Grouped(stats.Comments),
                                    Grouped(stats.SearchHits), Grouped(stats.Blanks)};
  // WriteTotalsTable adds its "Code" caption under the same flag. The two must agree, since a row
  // with more cells than the caption line would index past the end of `widths`.
  if (code) cells.push_back(Grouped(stats.Code));
  return cells;
}

// Appends the numbers of `fields` in `stats`, separated by commas.
void AppendNumbers(std::string& record, std::span<const NumberField> fields,
                   const TCountStats& stats) {
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) record += ',';
    record += std::to_string(stats.*fields[i].member);
  }
}

}  // namespace

void WriteTotalsTable(ReportSink& sink, const TotalsByKey& table, bool code) {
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
      // `widths` holds the maximum over these same cells, so the unsigned subtraction cannot wrap.
      // In a column 7 wide, "42" gets 7 - 2 + 2 = 7 blanks before it.
      entry.append(widths[i] - DisplayWidth(cells[i]) + 2, ' ');
      entry += cells[i];
    }
    sink.AddLogEntry(entry);
  }
}

std::string TotalsCsv(std::span<const TotalsByKey* const> byKey,
                      std::span<const NumberField> fields) {
  // One record per key, then the total with an empty key: one table, whatever the keys.
  std::string record;
  record.append(byKey.front()->names().csvColumn).append(",");
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) record += ',';
    record += fields[i].name;
  }
  record += '\n';
  const auto append = [&](std::string_view key, const TCountStats& stats) {
    // Only the key goes through the CSV field writer; the numbers come from std::to_string,
    // without the grouping that the text table uses.
    AppendCsvField(record, key);
    record += ',';
    AppendNumbers(record, fields, stats);
    record += '\n';
  };
  for (const TotalsByKey* table : byKey) {
    for (const TotalsByKey::Row& row : table->rows()) append(row.key, row.stats);
    append("", table->total());
  }
  return record;
}

}  // namespace tallisk

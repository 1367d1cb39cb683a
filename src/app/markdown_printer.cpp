#include "app/markdown_printer.h"

#include <vector>

#include "core/syntax/language.h"
#include "core/text/record_fields.h"

namespace tallisk {
namespace {

constexpr std::span<const NumberField> kCode{&kCodeField, 1};
constexpr std::string_view kTotal = "**total**";

// A column of a table: its name, and whether it holds numbers (aligned right).
struct Column {
  std::string_view name;
  bool number;
};

// The columns of `fields`, all numbers.
std::vector<Column> NumberColumns(std::span<const NumberField> fields) {
  std::vector<Column> columns;
  for (const NumberField& field : fields) columns.push_back({field.name, true});
  return columns;
}

// Appends the header and the rule of a table of `columns`.
void AppendHeader(std::string& table, const std::vector<Column>& columns) {
  std::string rule = "|";
  table += '|';
  for (const Column& column : columns) {
    table.append(" ").append(column.name).append(" |");
    rule += column.number ? " ---: |" : " --- |";
  }
  table.append("\n").append(rule).append("\n");
}

void AppendNumbers(std::string& row, std::span<const NumberField> fields,
                   const TCountStats& stats) {
  for (const NumberField& field : fields) {
    row.append(" ").append(std::to_string(stats.*field.member)).append(" |");
  }
}

}  // namespace

std::string MarkdownCell(std::string_view text) {
  std::string cell;
  cell.reserve(text.size());
  for (const char c : text) {
    if (c == '\n') {
      cell += "&#10;";
    } else if (c == '\r') {
      cell += "&#13;";
    } else if (c == '&') {
      cell += "&amp;";  // else "&lt;" in a name would show as "<"
    } else {
      // Inside a cell only these can start markup or end the cell; a "." or "-" would
      // matter at a line's start only, where a cell never is.
      if (std::string_view("\\|*_`[]<>~").find(c) != std::string_view::npos) cell += '\\';
      cell += c;
    }
  }
  return cell;
}

void MarkdownPrinter::Print(const std::string& text) {
  out_.write(text.data(), static_cast<std::streamsize>(text.size()));
}

void MarkdownPrinter::Begin(const RunOptions& options, const std::vector<std::string>&) {
  syntax_ = options.count.syntax && !scope_.join;
  if (scope_.summaryOnly) return;
  std::vector<Column> columns = {{kTypeName, false}, {kPathName, false}};
  for (const Column& column : NumberColumns(FileFields(scope_.join))) columns.push_back(column);
  if (syntax_) columns.insert(columns.end(), {{kLanguageName, false}, {kCodeField.name, true}});
  std::string header;
  AppendHeader(header, columns);
  Print(header);
}

void MarkdownPrinter::AddFile(const FileReport& file) {
  if (scope_.summaryOnly) return;
  row_ = "| ";
  row_.append(MarkdownCell(file.mask)).append(" | ").append(MarkdownCell(file.path)).append(" |");
  AppendNumbers(row_, FileFields(scope_.join), file.stats);
  if (syntax_) {
    if (file.language) {
      row_.append(" ").append(MarkdownCell(file.language->name)).append(" |");
      AppendNumbers(row_, kCode, file.stats);
    } else {
      row_ += "  |  |";
    }
  }
  row_ += '\n';
  Print(row_);
}

void MarkdownPrinter::PrintTotals(const TCountStats& totals,
                                  std::span<const TotalsByKey* const> byKey) {
  const std::span<const NumberField> fields = TotalsFields(scope_.join, syntax_);
  std::string table;
  if (!scope_.summaryOnly) {
    // The per-file table ends with the totals, in its own columns.
    table.append("| ").append(kTotal).append(" |  |");
    AppendNumbers(table, FileFields(scope_.join), totals);
    if (syntax_) {
      table += "  |";
      AppendNumbers(table, kCode, totals);
    }
    table += '\n';
    if (byKey.empty()) return Print(table);
  }
  if (byKey.empty()) {
    AppendHeader(table, NumberColumns(fields));
    table += '|';
    AppendNumbers(table, fields, totals);
    table += '\n';
    return Print(table);
  }
  for (const TotalsByKey* keyed : byKey) {
    if (!table.empty()) table += '\n';  // Markdown ends a table at an empty line
    std::vector<Column> columns = {{keyed->names().csvColumn, false}};
    for (const Column& column : NumberColumns(fields)) columns.push_back(column);
    AppendHeader(table, columns);
    for (const TotalsByKey::Row& row : keyed->rows()) {
      table.append("| ").append(MarkdownCell(row.key)).append(" |");
      AppendNumbers(table, fields, row.stats);
      table += '\n';
    }
    table.append("| ").append(kTotal).append(" |");
    AppendNumbers(table, fields, keyed->total());
    table += '\n';
  }
  Print(table);
}

void MarkdownPrinter::EndCount(const CountSummary& summary,
                               std::span<const TotalsByKey* const> byKey) {
  PrintTotals(summary.totals, byKey);
}

void MarkdownPrinter::EndJoin(const TCountStats& totals) {
  PrintTotals(totals, {});
}

}  // namespace tallisk

#include "app/csv_printer.h"

#include "app/csv_field.h"
#include "app/record_fields.h"
#include "core/syntax/language.h"

namespace tallisk {
namespace {

// Appends the names of `fields`, separated by commas.
void AppendNames(std::string& record, std::span<const NumberField> fields) {
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) record += ',';
    record += fields[i].name;
  }
}

// Appends the numbers of `fields` in `stats`, separated by commas.
void AppendNumbers(std::string& record, std::span<const NumberField> fields,
                   const TCountStats& stats) {
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) record += ',';
    record += std::to_string(stats.*fields[i].member);
  }
}

constexpr std::span<const NumberField> kCode{&kCodeField, 1};

}  // namespace

void CsvPrinter::Print(const std::string& record) {
  out_.write(record.data(), static_cast<std::streamsize>(record.size()));
}

void CsvPrinter::Begin(const RunOptions& options, const std::vector<std::string>&) {
  syntax_ = options.count.syntax && !scope_.join;
  if (scope_.summaryOnly) return;
  std::string header;
  header.append(kTypeName).append(",").append(kPathName).append(",");
  AppendNames(header, FileFields(scope_.join));
  if (syntax_) {
    header.append(",").append(kLanguageName).append(",");
    AppendNames(header, kCode);
  }
  header += '\n';
  Print(header);
}

void CsvPrinter::AddFile(const FileReport& file) {
  if (scope_.summaryOnly) return;
  record_.clear();
  AppendCsvField(record_, file.mask);
  record_ += ',';
  AppendCsvField(record_, file.path);
  record_ += ',';
  AppendNumbers(record_, FileFields(scope_.join), file.stats);
  if (syntax_) {
    record_ += ',';
    // A file of no known language has no language and no code lines.
    if (file.language) {
      AppendCsvField(record_, file.language->name);
      record_ += ',';
      AppendNumbers(record_, kCode, file.stats);
    } else {
      record_ += ',';
    }
  }
  record_ += '\n';
  Print(record_);
}

void CsvPrinter::PrintTotals(const TCountStats& totals, std::span<const TotalsByKey* const> byKey) {
  const std::span<const NumberField> fields = TotalsFields(scope_.join, syntax_);
  std::string record;
  if (byKey.empty()) {
    AppendNames(record, fields);
    record += '\n';
    AppendNumbers(record, fields, totals);
    record += '\n';
    return Print(record);
  }
  // One record per key, then the total with an empty key: one table, whatever the keys.
  record.append(byKey.front()->names().csvColumn).append(",");
  AppendNames(record, fields);
  record += '\n';
  const auto append = [&](std::string_view key, const TCountStats& stats) {
    AppendCsvField(record, key);
    record += ',';
    AppendNumbers(record, fields, stats);
    record += '\n';
  };
  for (const TotalsByKey* table : byKey) {
    for (const TotalsByKey::Row& row : table->rows()) append(row.key, row.stats);
    append("", table->total());
  }
  Print(record);
}

void CsvPrinter::EndCount(const CountSummary& summary, std::span<const TotalsByKey* const> byKey) {
  if (scope_.summaryOnly) PrintTotals(summary.totals, byKey);
}

void CsvPrinter::EndJoin(const TCountStats& totals) {
  if (scope_.summaryOnly) PrintTotals(totals, {});
}

}  // namespace tallisk

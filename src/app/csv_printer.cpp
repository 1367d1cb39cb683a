/*
 * Writes a run as CSV, either a header and one record per file or, with summaryOnly, just the
 * totals at the end. Begin must come first: it settles syntax_, which the header, the file records
 * and the totals all follow, so their columns agree. Text fields go through AppendCsvField;
 * numbers and column names are appended as they are.
 */
#include "app/csv_printer.h"

#include "core/syntax/language.h"
#include "core/text/csv_field.h"
#include "core/text/record_fields.h"
#include "core/text/totals_table.h"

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
    // Each field pairs a column name with a member pointer, so a header and a record built from
    // the same span keep the same order.
    record += std::to_string(stats.*fields[i].member);
  }
}

// A span of one, so the code column, which stands apart after the language, can use the same two
// helpers.
constexpr std::span<const NumberField> kCode{&kCodeField, 1};

}  // namespace

void CsvPrinter::Print(const std::string& record) {
  // Unformatted output, so a width or fill set on the stream cannot alter a record.
  out_.write(record.data(), static_cast<std::streamsize>(record.size()));
}

void CsvPrinter::Begin(const RunOptions& options, const std::vector<std::string>&) {
  // Set before the return below because PrintTotals needs it in a summary too. A join has no
  // syntax columns, whatever the options say.
  syntax_ = options.count.syntax && !scope_.join;
  if (scope_.summaryOnly) return;
  std::string header;
  header.append(kTypeName).append(",").append(kPathName).append(",");
  AppendNames(header, FileFields(scope_.join));
  if (syntax_) {
    header.append(",").append(kLanguageName).append(",");
    AppendNames(header, kCode);
    header.append(",").append(kGeneratedName);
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
      // Keeps the number of columns: a known language gives ",C++,120,true", an unknown one
      // ",,,false", three commas each.
      record_ += ',';
    }
    record_ += file.generated ? ",true" : ",false";
  }
  record_ += '\n';
  Print(record_);
}

void CsvPrinter::PrintTotals(const TCountStats& totals, std::span<const TotalsByKey* const> byKey) {
  const std::span<const NumberField> fields = TotalsFields(scope_.join, syntax_);
  std::string record;
  // Without tables per key the totals are a line of names and a line of numbers; with them
  // `totals` is not used.
  if (byKey.empty()) {
    AppendNames(record, fields);
    record += '\n';
    AppendNumbers(record, fields, totals);
    record += '\n';
    return Print(record);
  }
  Print(TotalsCsv(byKey, fields));
}

void CsvPrinter::EndCount(const CountSummary& summary, std::span<const TotalsByKey* const> byKey) {
  if (scope_.summaryOnly) PrintTotals(summary.totals, byKey);
}

void CsvPrinter::EndJoin(const TCountStats& totals) {
  // A join collects no tables per key, so it takes the two-line form.
  if (scope_.summaryOnly) PrintTotals(totals, {});
}

}  // namespace tallisk

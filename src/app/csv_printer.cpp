#include "app/csv_printer.h"

#include "app/csv_field.h"

namespace tallisk {
namespace {

void AppendNumber(std::string& record, std::int64_t number) {
  record += ',';
  record += std::to_string(number);
}

}  // namespace

void CsvPrinter::Print(const std::string& record) {
  out_.write(record.data(), static_cast<std::streamsize>(record.size()));
}

void CsvPrinter::Begin(const RunOptions& options) {
  syntax_ = options.count.syntax && !scope_.join;
  if (scope_.summaryOnly) return;
  if (scope_.join) return Print("type,path,bytes\n");
  Print(syntax_ ? "type,path,lines,chars,bytes,comments,hits,blanks,language,code\n"
                : "type,path,lines,chars,bytes,comments,hits\n");
}

void CsvPrinter::AddFile(const FileReport& file) {
  if (scope_.byLanguage) languages_.Add(file);
  if (scope_.summaryOnly) return;
  record_.clear();
  AppendCsvField(record_, file.mask);
  record_ += ',';
  AppendCsvField(record_, file.path);
  const TCountStats& stats = file.stats;
  if (!scope_.join) {
    AppendNumber(record_, stats.Lines);
    AppendNumber(record_, stats.Chars);
  }
  AppendNumber(record_, stats.Size);
  if (!scope_.join) {
    AppendNumber(record_, stats.Comments);
    AppendNumber(record_, stats.SearchHits);
  }
  if (syntax_) {
    AppendNumber(record_, stats.Blanks);
    record_ += ',';
    // A file of no known language has no language and no code lines.
    if (file.language) {
      AppendCsvField(record_, std::string(file.language->name));
      AppendNumber(record_, stats.Code);
    } else {
      record_ += ',';
    }
  }
  record_ += '\n';
  Print(record_);
}

void CsvPrinter::EndCount(const CountSummary& summary) {
  if (!scope_.summaryOnly) return;
  std::string record = scope_.byLanguage ? "language," : "";
  record += "files,lines,chars,bytes,comments,hits";
  if (syntax_) record += ",blanks,code";
  record += '\n';
  auto append = [&](const TCountStats& totals) {
    record += std::to_string(totals.Files);
    AppendNumber(record, totals.Lines);
    AppendNumber(record, totals.Chars);
    AppendNumber(record, totals.Size);
    AppendNumber(record, totals.Comments);
    AppendNumber(record, totals.SearchHits);
    if (syntax_) {
      AppendNumber(record, totals.Blanks);
      AppendNumber(record, totals.Code);
    }
    record += '\n';
  };
  if (scope_.byLanguage) {
    for (const LanguageTotals::Entry& entry : languages_.Known()) {
      AppendCsvField(record, entry.language);
      record += ',';
      append(entry.stats);
    }
    record += ',';  // the total, with no language
  }
  append(summary.totals);
  Print(record);
}

void CsvPrinter::EndJoin(const TCountStats& totals) {
  if (!scope_.summaryOnly) return;
  std::string record = "files,bytes\n" + std::to_string(totals.Files);
  AppendNumber(record, totals.Size);
  record += '\n';
  Print(record);
}

}  // namespace tallisk

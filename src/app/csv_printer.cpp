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

void CsvPrinter::Begin(const RunOptions& options, const std::vector<std::string>&) {
  syntax_ = options.count.syntax && !scope_.join;
  if (scope_.summaryOnly) return;
  if (scope_.join) return Print("type,path,bytes\n");
  Print(syntax_ ? "type,path,lines,chars,bytes,comments,hits,blanks,language,code\n"
                : "type,path,lines,chars,bytes,comments,hits,blanks\n");
}

void CsvPrinter::AddFile(const FileReport& file) {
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
    AppendNumber(record_, stats.Blanks);
  }
  if (syntax_) {
    record_ += ',';
    // A file of no known language has no language and no code lines.
    if (file.language) {
      AppendCsvField(record_, file.language->name);
      AppendNumber(record_, stats.Code);
    } else {
      record_ += ',';
    }
  }
  record_ += '\n';
  Print(record_);
}

void CsvPrinter::EndCount(const CountSummary& summary, std::span<const TotalsByKey* const> byKey) {
  if (!scope_.summaryOnly) return;
  std::string record;
  const std::string code = syntax_ ? ",code" : "";
  auto appendTotals = [&record, this](const TCountStats& totals) {
    AppendNumber(record, totals.Lines);
    AppendNumber(record, totals.Chars);
    AppendNumber(record, totals.Size);
    AppendNumber(record, totals.Comments);
    AppendNumber(record, totals.SearchHits);
    AppendNumber(record, totals.Blanks);
    if (syntax_) AppendNumber(record, totals.Code);
    record += '\n';
  };
  if (byKey.empty()) {
    record = "files,lines,chars,bytes,comments,hits,blanks" + code + "\n" +
             std::to_string(summary.totals.Files);
    appendTotals(summary.totals);
    return Print(record);
  }
  // One record per key, then the total with an empty key: one table, whatever the keys.
  record = std::string(byKey.front()->names().csvColumn) +
           ",files,lines,chars,bytes,comments,hits,blanks" + code + "\n";
  for (const TotalsByKey* table : byKey) {
    for (const TotalsByKey::Row& row : table->rows()) {
      AppendCsvField(record, row.key);
      AppendNumber(record, row.stats.Files);
      appendTotals(row.stats);
    }
    AppendNumber(record, table->total().Files);
    appendTotals(table->total());
  }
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

#include "app/json_printer.h"

#include <nlohmann/json.hpp>

#include "app/base64.h"
#include "app/utf8.h"
#include "core/syntax/language.h"
#include "core/text/record_fields.h"

namespace tallisk {
namespace {

// Keeps the members in the order written, so every record reads alike.
using Json = nlohmann::ordered_json;

// A name as JSON: the string when it is valid UTF-8; otherwise its raw bytes in Base64, so
// that no byte is lost or replaced.
Json Name(std::string_view bytes) {
  if (IsValidUtf8(bytes)) return bytes;
  return Json{{"bytes", Base64(bytes)}};
}

// Sets the members of `fields` in `record` to their numbers in `stats`.
void AddNumbers(Json& record, std::span<const NumberField> fields, const TCountStats& stats) {
  for (const NumberField& field : fields) record[field.name] = stats.*field.member;
}

std::string Text(const Json& value) {
  // Names are checked above, so the strict handler never meets invalid UTF-8.
  return value.dump(-1, ' ', false, Json::error_handler_t::strict);
}

}  // namespace

void JsonPrinter::Print(std::string_view text) {
  out_.write(text.data(), static_cast<std::streamsize>(text.size()));
}

void JsonPrinter::Begin(const RunOptions& options, const std::vector<std::string>& paths) {
  syntax_ = options.count.syntax && !scope_.join;
  if (scope_.summaryOnly) return;
  Json types = Json::array();
  for (const std::string& type : options.fileTypes) types.push_back(Name(type));
  if (paths.empty()) {
    Print("{\n  \"directory\": " + Text(Name(options.directory)));
  } else {
    Json listed = Json::array();
    for (const std::string& path : paths) listed.push_back(Name(path));
    Print("{\n  \"paths\": " + Text(listed));
  }
  Print(",\n  \"types\": " + Text(types) + ",\n  \"files\": [");
}

void JsonPrinter::AddFile(const FileReport& file) {
  if (scope_.summaryOnly) return;
  Json record;
  record[kTypeName] = Name(file.mask);
  record[kPathName] = Name(file.path);
  AddNumbers(record, FileFields(scope_.join), file.stats);
  if (syntax_) {
    // A file of no known language has no language and no code lines.
    record[kLanguageName] = file.language ? Json(file.language->name) : Json(nullptr);
    record[kCodeField.name] = file.language ? Json(file.stats.*kCodeField.member) : Json(nullptr);
    record[kGeneratedName] = file.generated;
  }
  Print(anyFile_ ? ",\n    " : "\n    ");
  Print(Text(record));
  anyFile_ = true;
}

void JsonPrinter::PrintTotals(const std::string& totals) {
  if (scope_.summaryOnly) {
    Print("{\"totals\": " + totals + "}\n");
  } else {
    Print((anyFile_ ? "\n  ],\n  \"totals\": " : "],\n  \"totals\": ") + totals + "\n}\n");
  }
}

void JsonPrinter::EndCount(const CountSummary& summary, std::span<const TotalsByKey* const> byKey) {
  const std::span<const NumberField> fields = TotalsFields(false, syntax_);
  Json totals;
  AddNumbers(totals, fields, summary.totals);
  // Each table as the csv summary has it: one record per key, then the total with an empty
  // key, in which a file found under several keys counts once.
  for (const TotalsByKey* table : byKey) {
    const std::string key(table->names().csvColumn);
    Json records = Json::array();
    auto add = [&](const std::string& name, const TCountStats& stats) {
      Json record{{key, Name(name)}};
      AddNumbers(record, fields, stats);
      records.push_back(std::move(record));
    };
    for (const TotalsByKey::Row& row : table->rows()) add(row.key, row.stats);
    add("", table->total());
    totals[std::string(table->names().jsonMember)] = std::move(records);
  }
  PrintTotals(Text(totals));
}

void JsonPrinter::EndJoin(const TCountStats& totals) {
  Json numbers;
  AddNumbers(numbers, TotalsFields(true, false), totals);
  PrintTotals(Text(numbers));
}

}  // namespace tallisk

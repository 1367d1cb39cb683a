// The csv and json printers on any file names and numbers: what they print reads back, with
// an RFC 4180 reader and with nlohmann's JSON parser, to the same names and numbers.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/run_printer.h"
#include "core/run/count_run.h"
#include "core/syntax/language.h"

namespace {

// Unlike assert, this holds in builds with NDEBUG too; the abort is what makes libFuzzer keep the
// failing input, and `what` tells which comparison failed.
void Check(bool holds, const char* what) {
  if (!holds) {
    std::fprintf(stderr, "printers_fuzz: %s\n", what);
    std::abort();
  }
}

// One file as it is handed to the printer and later compared with what was read back. `language`
// points into the table that Languages() gives and isn't owned; null stands for a file of no known
// language.
struct File {
  std::string mask;
  std::string path;
  tallisk::TCountStats stats;
  const tallisk::Language* language = nullptr;
  bool generated = false;
};

// RFC 4180 with LF record ends: fields separated by ",", a field in quotes may hold anything,
// a quote in it doubled. Nothing after the last record's LF.
std::optional<std::vector<std::vector<std::string>>> ReadCsv(const std::string& text) {
  std::vector<std::vector<std::string>> records;
  // Index of the next unread byte. Each field's reading leaves it on the byte after the field,
  // which has to be a "," or a LF.
  std::size_t at = 0;
  while (at < text.size()) {
    std::vector<std::string> record;
    for (;;) {
      std::string field;
      if (at < text.size() && text[at] == '"') {
        // Starts past the opening quote and ends just past the closing one: "a""b" in quotes gives
        // a"b. Text that runs out before the closing quote is refused.
        for (++at;; ++at) {
          if (at >= text.size()) return std::nullopt;
          if (text[at] == '"') {
            if (at + 1 < text.size() && text[at + 1] == '"') {
              field += '"';
              ++at;
            } else {
              ++at;
              break;
            }
          } else {
            field += text[at];
          }
        }
      } else {
        while (at < text.size() && text[at] != ',' && text[at] != '\n') {
          if (text[at] == '"' || text[at] == '\r') return std::nullopt;  // must be quoted
          field += text[at++];
        }
      }
      record.push_back(std::move(field));
      if (at >= text.size()) return std::nullopt;  // every record ends in a LF
      // Steps over the separator. A comma always leads to one more field, so "a," and a LF give
      // two fields, the second empty; any other byte here, such as the b in "a"b, refuses the
      // text.
      if (text[at++] == '\n') break;
      if (text[at - 1] != ',') return std::nullopt;
    }
    records.push_back(std::move(record));
  }
  return records;
}

// Shifts in six bits a digit and takes a byte out as soon as eight are waiting. "TWE=": T and W
// are 19 and 22, twelve bits, giving 77 ("M") with four left; E adds six, giving 97 ("a") with two
// left, which are dropped at the "=".
std::string Base64Decoded(const std::string& text) {
  static const std::string kDigits =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string bytes;
  // Old bits are never cleared: at most twelve are still wanted at a time, so those shifted out at
  // the top no longer matter, and the mask hides the rest.
  std::uint32_t bits = 0;
  int count = 0;
  for (const char c : text) {
    if (c == '=') break;
    const std::size_t digit = kDigits.find(c);
    Check(digit != std::string::npos, "base64 digit");
    bits = bits << 6 | static_cast<std::uint32_t>(digit);
    if ((count += 6) >= 8) {
      count -= 8;
      bytes += static_cast<char>(bits >> count & 0xff);
    }
  }
  return bytes;
}

// A JSON text member: a string, or {"bytes": Base64} for bytes that are no UTF-8.
std::string TextOf(const nlohmann::json& value) {
  if (value.is_string()) return value.get<std::string>();
  Check(value.is_object() && value.size() == 1 && value.contains("bytes"), "text member");
  return Base64Decoded(value["bytes"].get<std::string>());
}

// The same index picks the name here, the member in Number and the csv column 2 + n, so all three
// orders must change together. Code is compared apart, since it is checked only with the syntax
// option.
const char* const kFileNumbers[] = {"lines", "chars", "bytes", "comments", "hits", "blanks"};

std::int64_t Number(const tallisk::TCountStats& stats, std::size_t i) {
  const std::int64_t tallisk::TCountStats::*members[] = {
      &tallisk::TCountStats::Lines,      &tallisk::TCountStats::Chars,
      &tallisk::TCountStats::Size,       &tallisk::TCountStats::Comments,
      &tallisk::TCountStats::SearchHits, &tallisk::TCountStats::Blanks};
  return stats.*members[i];
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  const bool json = input.ConsumeBool();
  tallisk::RunOptions options;
  options.count.syntax = input.ConsumeBool();
  // Any bytes may come, also NULs, quotes, line breaks and broken UTF-8, so both the csv quoting
  // and the Base64 form in JSON get used.
  options.directory = input.ConsumeRandomLengthString(64);
  const auto languages = tallisk::Languages();
  std::vector<File> files(input.ConsumeIntegralInRange<std::size_t>(0, 8));
  for (File& file : files) {
    file.mask = input.ConsumeRandomLengthString(16);
    file.path = input.ConsumeRandomLengthString(128);
    // Up to INT64_MAX, so a number that went through a double, exact only to 2^53, would be
    // caught.
    for (std::int64_t* number :
         {&file.stats.Lines, &file.stats.Chars, &file.stats.Size, &file.stats.Comments,
          &file.stats.SearchHits, &file.stats.Blanks, &file.stats.Code}) {
      *number = input.ConsumeIntegralInRange<std::int64_t>(0, INT64_MAX);
    }
    // The test for an empty table also keeps `size() - 1` below from wrapping round.
    if (options.count.syntax && !languages.empty() && input.ConsumeBool()) {
      file.language =
          &languages[input.ConsumeIntegralInRange<std::size_t>(0, languages.size() - 1)];
    }
    if (options.count.syntax) file.generated = input.ConsumeBool();
    options.fileTypes.push_back(file.mask);
  }

  // Declared before the printer that writes to it, so it is destroyed after it.
  std::ostringstream out;
  const auto printer = tallisk::MakeRunPrinter(
      json ? tallisk::OutputFormat::kJson : tallisk::OutputFormat::kCsv, {}, out);
  printer->Begin(options, {});
  for (const File& file : files) {
    tallisk::FileReport report{file.mask, file.path, file.stats, false, file.language};
    report.generated = file.generated;
    printer->AddFile(report);
  }
  // Left at its defaults: only the files' records are compared, not the totals.
  tallisk::CountSummary summary;
  printer->EndCount(summary, {});
  // Taken while the printer still exists, so the document has to be complete once EndCount
  // returns.
  const std::string text = out.str();

  if (json) {
    // Malformed text throws here, and as nothing catches it, the run ends as a failure.
    const nlohmann::json document = nlohmann::json::parse(text);
    Check(TextOf(document["directory"]) == options.directory, "json directory");
    const nlohmann::json& listed = document["files"];
    // Comes before the loop so that every `listed[i]` exists.
    Check(listed.size() == files.size(), "json file count");
    for (std::size_t i = 0; i < files.size(); ++i) {
      const nlohmann::json& record = listed[i];
      Check(TextOf(record["type"]) == files[i].mask, "json type");
      Check(TextOf(record["path"]) == files[i].path, "json path");
      for (std::size_t n = 0; n < std::size(kFileNumbers); ++n) {
        Check(record[kFileNumbers[n]].get<std::int64_t>() == Number(files[i].stats, n),
              "json number");
      }
      if (options.count.syntax) {
        const bool known = files[i].language != nullptr;
        Check(known ? TextOf(record["language"]) == files[i].language->name
                    : record["language"].is_null(),
              "json language");
        Check(known ? record["code"].get<std::int64_t>() == files[i].stats.Code
                    : record["code"].is_null(),
              "json code");
        Check(record["generated"].get<bool>() == files[i].generated, "json generated");
      }
    }
  } else {
    const auto records = ReadCsv(text);
    Check(records.has_value(), "csv reads back");
    // The header is a record too: three files make four records, and file i is record i + 1.
    Check(records->size() == files.size() + 1, "csv record count");
    std::vector<std::string> header = {"type",  "path",     "lines", "chars",
                                       "bytes", "comments", "hits",  "blanks"};
    if (options.count.syntax) {
      header.push_back("language");
      header.push_back("code");
      header.push_back("generated");
    }
    Check((*records)[0] == header, "csv header");
    for (std::size_t i = 0; i < files.size(); ++i) {
      const std::vector<std::string>& record = (*records)[i + 1];
      // Must come before the fixed indexes below: 0 and 1 are the texts, 2 to 7 the numbers, 8 to
      // 10 the syntax columns.
      Check(record.size() == header.size(), "csv field count");
      Check(record[0] == files[i].mask && record[1] == files[i].path, "csv type and path");
      for (std::size_t n = 0; n < std::size(kFileNumbers); ++n) {
        // Compared as text, so a grouped or zero-padded number fails even if its value is right.
        Check(record[2 + n] == std::to_string(Number(files[i].stats, n)), "csv number");
      }
      if (options.count.syntax) {
        const bool known = files[i].language != nullptr;
        Check(record[8] == (known ? std::string(files[i].language->name) : ""), "csv language");
        Check(record[9] == (known ? std::to_string(files[i].stats.Code) : ""), "csv code");
        Check(record[10] == (files[i].generated ? "true" : "false"), "csv generated");
      }
    }
  }
  return 0;
}

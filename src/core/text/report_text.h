#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/model/count_stats.h"
#include "core/model/report_sink.h"

namespace tallisk {

// The decimal digits of `number` grouped by threes with ".": 1234 gives "1.234".
std::string Grouped(std::int64_t number);

// The header of a type's walk: "Suche ", the directory as typed cut to 50 bytes, the mask.
std::string HeaderEntry(const std::string& directory, const std::string& mask);

// The columns of the result table, in their order; the last four only for a count by syntax.
enum class ResultColumn {
  kPath,
  kLines,
  kSize,
  kChars,
  kHits,
  kLanguage,
  kCode,
  kComments,
  kBlanks
};

// One row of the result table as text: the full path, then lines, size, characters and search
// hits as shown; for a count by syntax the language, code, comment and blank lines.
struct ResultRow {
  std::string path;
  std::string lines;
  std::string size;
  std::string chars;
  std::string hits;
  std::string language = {};
  std::string code = {};
  std::string comments = {};
  std::string blanks = {};
};

// The number of TCountStats that a column after the path shows, and sorts by; nullptr for the
// path and the language.
std::int64_t TCountStats::*ResultNumber(ResultColumn column);

// The text of `file` in `column` of the result table: the full path, grouped lines, the size as
// FormatFileSize writes it, grouped characters, grouped hits; the language's name and the
// grouped code, comment and blank lines. A joined file's numbers are empty, and so are the last
// four columns of a file of no known language. The language column is always empty here: its
// text is the language's name (Language::name), which the caller writes.
std::string ResultCell(const FileReport& file, ResultColumn column);

// The texts of all columns of `file`'s row, the language's name left empty.
ResultRow FileResultRow(const FileReport& file);

// A file's entry with `path` as the place shows it: the path, then " (", lines, " Zeilen, ",
// the size, ", ", characters, " Zeichen)", each as ResultCell writes it:
// "/Quellen/main.cpp (1.234 Zeilen, 35.20 Kb, 30.123 Zeichen)". A file judged by its
// language's syntax has its code, comment and blank lines after its lines:
// "/Quellen/main.cpp (1.234 Zeilen, 1.000 Code, 200 Kommentar, 34 leer, 35.20 Kb, 30.123
// Zeichen)".
std::string FileEntry(std::string_view path, const FileReport& file);

// A file's entry in the log: a counted file's FileEntry with its path cut to 60 bytes; a
// joined file's cut path alone.
std::string FileLogEntry(const FileReport& file);

// Adds the summary of a count over `totals` to `sink`: "Zusammenfassung:", an empty entry, the
// lines, characters, size, files and comment lines, each followed by " gesamt", and, where
// given, an empty entry and `searchMessage`.
void AddSummaryEntries(ReportSink& sink, const TCountStats& totals,
                       const std::optional<std::string>& searchMessage);

// Adds what a join's summary holds to `sink`: the summary's first two entries, its size and its
// files, as AddSummaryEntries() writes them.
void AddJoinSummaryEntries(ReportSink& sink, const TCountStats& totals);

}  // namespace tallisk

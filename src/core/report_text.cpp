/*
 * Turns a file's numbers into the German texts of the log and the result table. Both kinds of log
 * entry go through one local helper and differ only in the text placed between lines and size,
 * while the table row is put together separately and keeps its path uncut.
 */
#include "report_text.h"

#include "OrvoTools.h"

namespace tallisk {

std::string Grouped(std::int64_t number) {
  return GroupThousands(std::to_string(number));
}

std::string HeaderEntry(const std::string& directory, const std::string& mask) {
  // No separator is added between directory and mask.
  return "Suche " + ShortenPath(directory, 50) + mask;
}

namespace {

// A file's entry, with `kinds` (empty, or ending in ", ") between its lines and its size.
std::string LogEntry(const std::string& path, const TCountStats& file, const std::string& kinds) {
  return ShortenPath(path, 60) + " (" + Grouped(file.Lines) + " Zeilen, " + kinds +
         FormatFileSize(file.Size) + ", " + Grouped(file.Chars) + " Zeichen)";
}

}  // namespace

std::string FileLogEntry(const std::string& path, const TCountStats& file) {
  return LogEntry(path, file, "");
}

std::string SyntaxLogEntry(const std::string& path, const TCountStats& file) {
  // The last piece must end in ", " because the size follows it directly: "34 leer, 35.20 Kb".
  return LogEntry(path, file,
                  Grouped(file.Code) + " Code, " + Grouped(file.Comments) + " Kommentar, " +
                      Grouped(file.Blanks) + " leer, ");
}

ResultRow FileResultRow(const std::string& path, const TCountStats& file) {
  return ResultRow{path, Grouped(file.Lines), FormatFileSize(file.Size), Grouped(file.Chars),
                   Grouped(file.SearchHits)};
}

}  // namespace tallisk

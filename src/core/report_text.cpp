#include "report_text.h"

#include "OrvoTools.h"

namespace tallisk {

std::string Grouped(std::int64_t number) {
  return GroupThousands(std::to_string(number));
}

std::string HeaderEntry(const std::string& directory, const std::string& mask) {
  return "Suche " + ShortenPath(directory, 50) + mask;
}

std::string FileLogEntry(const std::string& path, const TCountStats& file) {
  return ShortenPath(path, 60) + " (" + Grouped(file.Lines) + " Zeilen, " +
         FormatFileSize(file.Size) + ", " + Grouped(file.Chars) + " Zeichen)";
}

std::string SyntaxLogEntry(const std::string& path, const TCountStats& file) {
  return ShortenPath(path, 60) + " (" + Grouped(file.Lines) + " Zeilen, " + Grouped(file.Code) +
         " Code, " + Grouped(file.Comments) + " Kommentar, " + Grouped(file.Blanks) + " leer, " +
         FormatFileSize(file.Size) + ", " + Grouped(file.Chars) + " Zeichen)";
}

ResultRow FileResultRow(const std::string& path, const TCountStats& file) {
  return ResultRow{path, Grouped(file.Lines), FormatFileSize(file.Size), Grouped(file.Chars),
                   Grouped(file.SearchHits)};
}

}  // namespace tallisk

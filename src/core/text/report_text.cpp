/*
 * Builds the German texts for the result table, the log and the closing summary from finished
 * counts. ResultCell decides what a file shows in a column; FileResultRow and FileEntry build on
 * it, so table and log write lines, size and characters alike. The summary functions send their
 * entries to a sink one by one, in display order.
 */
#include "core/text/report_text.h"

#include "core/text/OrvoTools.h"

namespace tallisk {

std::string Grouped(std::int64_t number) {
  // A minus sign from to_string is kept in front by GroupThousands.
  return GroupThousands(std::to_string(number));
}

std::string HeaderEntry(const std::string& directory, const std::string& mask) {
  // Nothing is put between directory and mask, so any separator has to be in one of them.
  return "Suche " + ShortenPath(directory, 50) + mask;
}

std::int64_t TCountStats::*ResultNumber(ResultColumn column) {
  switch (column) {
    case ResultColumn::kLines:
      return &TCountStats::Lines;
    case ResultColumn::kSize:
      return &TCountStats::Size;
    case ResultColumn::kChars:
      return &TCountStats::Chars;
    case ResultColumn::kHits:
      return &TCountStats::SearchHits;
    case ResultColumn::kCode:
      return &TCountStats::Code;
    case ResultColumn::kComments:
      return &TCountStats::Comments;
    case ResultColumn::kBlanks:
      return &TCountStats::Blanks;
    case ResultColumn::kPath:
    case ResultColumn::kLanguage:
      break;
  }
  // Callers must check for this before applying the result to a TCountStats.
  return nullptr;
}

std::string ResultCell(const FileReport& file, ResultColumn column) {
  // Comes before the test for a joined file, which still shows its path.
  if (column == ResultColumn::kPath) return std::string(file.path);
  if (file.joined) return {};
  // The language's name is the language table's, above these texts.
  if (column >= ResultColumn::kLanguage && (!file.language || column == ResultColumn::kLanguage)) {
    return {};
  }
  // ResultNumber can't give nullptr here for a listed column: path and language have both returned
  // above.
  const std::int64_t number = file.stats.*ResultNumber(column);
  return column == ResultColumn::kSize ? FormatFileSize(number) : Grouped(number);
}

ResultRow FileResultRow(const FileReport& file) {
  // Filled by position, so the order must match ResultRow's members; the bare {} is the language.
  return ResultRow{std::string(file.path),
                   ResultCell(file, ResultColumn::kLines),
                   ResultCell(file, ResultColumn::kSize),
                   ResultCell(file, ResultColumn::kChars),
                   ResultCell(file, ResultColumn::kHits),
                   {},
                   ResultCell(file, ResultColumn::kCode),
                   ResultCell(file, ResultColumn::kComments),
                   ResultCell(file, ResultColumn::kBlanks)};
}

std::string FileEntry(std::string_view path, const FileReport& file) {
  std::string entry(path);
  entry += " (" + ResultCell(file, ResultColumn::kLines) + " Zeilen, ";
  // Without a language the entry goes straight from lines to size.
  if (file.language) {
    const TCountStats& stats = file.stats;
    entry += Grouped(stats.Code) + " Code, " + Grouped(stats.Comments) + " Kommentar, " +
             Grouped(stats.Blanks) + " leer, ";
  }
  entry += ResultCell(file, ResultColumn::kSize) + ", " + ResultCell(file, ResultColumn::kChars) +
           " Zeichen)";
  return entry;
}

std::string FileLogEntry(const FileReport& file) {
  const std::string path = ShortenPath(std::string(file.path), 60);
  // A joined file's cells are empty, so FileEntry would leave only the labels between its
  // brackets.
  return file.joined ? path : FileEntry(path, file);
}

namespace {

// Shared by both summaries, as are the two helpers below, so their common entries read the same.
void AddSummaryHead(ReportSink& sink) {
  sink.AddLogEntry("Zusammenfassung:");
  sink.AddLogEntry("");
}

std::string SizeTotalEntry(const TCountStats& totals) {
  return FormatFileSize(totals.Size) + " gesamt";
}

std::string FilesTotalEntry(const TCountStats& totals) {
  return Grouped(totals.Files) + " Dateien gesamt";
}

}  // namespace

void AddSummaryEntries(ReportSink& sink, const TCountStats& totals,
                       const std::optional<std::string>& searchMessage) {
  AddSummaryHead(sink);
  sink.AddLogEntry(Grouped(totals.Lines) + " Zeilen gesamt");
  sink.AddLogEntry(Grouped(totals.Chars) + " Zeichen gesamt");
  sink.AddLogEntry(SizeTotalEntry(totals));
  sink.AddLogEntry(FilesTotalEntry(totals));
  sink.AddLogEntry(Grouped(totals.Comments) + " Kommentare gesamt");
  // Tests whether a message is present, not whether it has text: an empty string still adds both
  // entries.
  if (searchMessage) {
    sink.AddLogEntry("");
    sink.AddLogEntry(*searchMessage);
  }
}

void AddJoinSummaryEntries(ReportSink& sink, const TCountStats& totals) {
  // A join shows neither lines, characters nor comments, and size still comes before files.
  AddSummaryHead(sink);
  sink.AddLogEntry(SizeTotalEntry(totals));
  sink.AddLogEntry(FilesTotalEntry(totals));
}

}  // namespace tallisk

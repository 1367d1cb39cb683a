#include "count_run.h"

#include "OrvoTools.h"
#include "count_directory.h"

namespace tallisk {

const std::string kSeparator(65, '_');

namespace {

std::string Grouped(std::int64_t number) {
  return GroupThousands(std::to_string(number));
}

}  // namespace

CountSummary RunCount(FileSystem& fs, ReportSink& sink, const RunOptions& options) {
  TCountStats totals;
  const std::string searchText = options.searchEnabled ? options.searchText : std::string();

  for (const std::string& mask : options.fileTypes) {
    sink.AddLogEntry("Suche " + ShortenPath(options.directory, 50) + mask);
    sink.AddLogEntry("");
    CountDirectory(fs, sink, options, options.directory, mask, searchText, totals);
    sink.AddLogEntry(kSeparator);
  }

  CountSummary summary;
  summary.totals = totals;
  summary.linesCaption = Grouped(totals.Lines) + " Zeilen";
  summary.charactersCaption = Grouped(totals.Chars) + " Zeichen";
  summary.commentsCaption = Grouped(totals.Comments) + " Kommentare";
  summary.sizeCaption = FormatFileSize(totals.Size);
  summary.filesCaption = Grouped(totals.Files) + " Dateien";
  if (options.searchEnabled) {
    summary.searchMessage = "Die Zeichenfolge \"" + options.searchText + "\" wurde " +
                            std::to_string(totals.SearchHits) + " mal gezählt!";
  }
  WriteSummary(sink, summary);
  return summary;
}

void WriteSummary(ReportSink& sink, const CountSummary& summary) {
  const TCountStats& totals = summary.totals;
  sink.AddLogEntry("Zusammenfassung:");
  sink.AddLogEntry("");
  sink.AddLogEntry(Grouped(totals.Lines) + " Zeilen gesamt");
  sink.AddLogEntry(Grouped(totals.Chars) + " Zeichen gesamt");
  sink.AddLogEntry(FormatFileSize(totals.Size) + " gesamt");
  sink.AddLogEntry(Grouped(totals.Files) + " Dateien gesamt");
  sink.AddLogEntry(Grouped(totals.Comments) + " Kommentare gesamt");
  if (summary.searchMessage) {
    sink.AddLogEntry("");
    sink.AddLogEntry(*summary.searchMessage);
  }
}

}  // namespace tallisk

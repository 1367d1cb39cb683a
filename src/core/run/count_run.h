#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/model/count_options.h"
#include "core/model/count_stats.h"
#include "core/model/report_sink.h"
#include "core/model/run_progress.h"
#include "platform/file_system.h"

namespace tallisk {

// The files a count read but did not report (CountOptions::languagesOnly, skipGenerated).
struct LeftOut {
  std::int64_t withoutLanguage = 0;  // no language known, or binary
  std::int64_t generated = 0;        // generated or minified
};

// What a finished count shows besides its log and rows: the totals, the five result-label
// captions and, when the search was on, the search message for the message box.
struct CountSummary {
  TCountStats totals;
  std::string linesCaption;       // labResultLines
  std::string charactersCaption;  // labResultCharacters
  std::string commentsCaption;    // labResultComments
  std::string sizeCaption;        // labResultSize
  std::string filesCaption;       // labResultFiles
  std::optional<std::string> searchMessage;
  LeftOut leftOut;
};

// Runs a whole count: for each ticked type the "Suche " header, an empty entry, the walk and
// the separator; then the summary and, when the search is on, the search message. The caller
// empties the log and the table before. IoError ends the run where it happens; what was
// reported before stays reported.
CountSummary RunCount(FileSystem& fs, ReportSink& sink, const RunOptions& options);

// One PATH of a count over several: a directory, walked with the run's options, or a file,
// counted once whatever the types.
struct CountTarget {
  std::string path;  // as typed
  bool isFile = false;
};

// RunCount over each target in turn, with one summary over all: a directory gets the sections
// RunCount writes for it, a file the header "Datei PATH", an empty entry, its own entry and
// the separator. A file is reported under the type "" (FileReport::mask).
CountSummary RunCount(FileSystem& fs, ReportSink& sink, const RunOptions& options,
                      const std::vector<CountTarget>& targets);

// The heartbeat of a run reported to `sink`: calls sink.Progress() as sink.ProgressInterval()
// asks, on the calling thread, while it lives.
RunProgress ProgressOf(ReportSink& sink);

// Writes the summary entries of a finished count: "Zusammenfassung:", an empty entry, the five
// totals and, when the search was on, an empty entry and the search message.
void WriteSummary(ReportSink& sink, const CountSummary& summary);

// The separator written after each file type: 65 underscores.
extern const std::string kSeparator;

}  // namespace tallisk

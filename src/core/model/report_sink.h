#pragma once

#include <chrono>
#include <string_view>

#include "core/model/count_stats.h"
#include "core/model/file_language.h"
#include "platform/io_error.h"

namespace tallisk {

struct Language;

// One file of a run as numbers; each place that shows it formats it itself.
struct FileReport {
  std::string_view mask;     // the type that found the file
  std::string_view path;     // the full path, never shortened
  const TCountStats& stats;  // a count fills all but Files; a join only Size
  bool repeated = false;     // reported before under an earlier type of the run
  // With CountOptions::syntax, the file's language; nullptr for none known or without it.
  const Language* language = nullptr;
  bool joined = false;     // copied by a join, not counted: the log and the table show no numbers
  bool generated = false;  // with CountOptions::syntax: it says it is generated, or is minified
};

// Where a run reports: the Log list and the result table of the window, the command-line
// printer, or a test's recorder.
class ReportSink {
 public:
  virtual ~ReportSink() = default;
  // Appends one entry that is not a file's (possibly empty, never holding a line break) to the
  // log: a header, a separator, a line of the summary.
  virtual void AddLogEntry(std::string_view entry) = 0;
  // One file of the run, counted or joined, in walk order.
  virtual void AddFile(const FileReport& file) = 0;
  // With RunOptions::keepGoing: a file or folder that could not be read and was passed over;
  // `error.path()` names it. Without keepGoing the error ends the run instead.
  virtual void AddFailure(const IoError& /*error*/) {}
  // How often the run calls Progress() at least while it goes on, on the thread that runs it:
  // also while it reads one big file, walks folders that hold no file it admits, or waits for
  // its other threads. Zero (the default) for never.
  virtual std::chrono::nanoseconds ProgressInterval() const { return {}; }
  // Called as ProgressInterval() asks, between the reports; must not throw.
  virtual void Progress() {}
};

}  // namespace tallisk

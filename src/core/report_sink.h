#pragma once

#include <string>
#include <string_view>

#include "count_stats.h"
#include "language.h"
#include "platform/io_error.h"

namespace tallisk {

// One row of the result table: the full path, then lines, size, characters and search hits
// as shown. The concatenation fills the path only.
struct ResultRow {
  std::string path;
  std::string lines;
  std::string size;
  std::string chars;
  std::string hits;
};

// One file of a run as numbers, for printers that want them rather than the report's text.
struct FileReport {
  const std::string& mask;   // the type that found the file
  const std::string& path;   // the full path, never shortened
  const TCountStats& stats;  // a count fills all but Files; a join only Size
  bool repeated = false;     // reported before under an earlier type of the run
  // With CountOptions::syntax, the file's language; nullptr for none known or without it.
  const Language* language = nullptr;
};

// Where a run reports: the Log list and the result table of the window, the command-line
// printer, or a test's recorder.
class ReportSink {
 public:
  virtual ~ReportSink() = default;
  // Appends one entry (possibly empty, never holding a line break) to the log.
  virtual void AddLogEntry(std::string_view entry) = 0;
  // Fills the table's last, empty row with `row` and appends a new empty row.
  virtual void AddResultRow(const ResultRow& row) = 0;
  // The numbers of the file whose entry and row were just reported.
  virtual void AddFile(const FileReport& /*file*/) {}
  // With RunOptions::keepGoing: a file or folder that could not be read and was passed over;
  // `error.path()` names it. Without keepGoing the error ends the run instead.
  virtual void AddFailure(const IoError& /*error*/) {}
};

}  // namespace tallisk

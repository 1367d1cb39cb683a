#pragma once

#include <string>
#include <string_view>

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

// Where a run reports: the Log list and the result table of the window, the command-line
// printer, or a test's recorder.
class ReportSink {
 public:
  virtual ~ReportSink() = default;
  // Appends one entry (possibly empty, never holding a line break) to the log.
  virtual void AddLogEntry(std::string_view entry) = 0;
  // Fills the table's last, empty row with `row` and appends a new empty row.
  virtual void AddResultRow(const ResultRow& row) = 0;
};

}  // namespace tallisk

#pragma once

#include <string>
#include <vector>

#include "core/report_sink.h"

namespace tallisk::testing {

// Keeps the log and the table rows a run reports.
class RecordingSink final : public ReportSink {
 public:
  void AddLogEntry(std::string_view entry) override { log.emplace_back(entry); }
  void AddResultRow(const ResultRow& row) override { rows.push_back(row); }

  // The full paths of the rows, in the order reported.
  std::vector<std::string> Paths() const {
    std::vector<std::string> paths;
    for (const ResultRow& row : rows) paths.push_back(row.path);
    return paths;
  }

  std::vector<std::string> log;
  std::vector<ResultRow> rows;
};

}  // namespace tallisk::testing

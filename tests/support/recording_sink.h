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

  std::vector<std::string> log;
  std::vector<ResultRow> rows;
};

}  // namespace tallisk::testing

#pragma once

#include <string>
#include <vector>

#include "core/model/report_sink.h"
#include "core/text/report_text.h"

namespace tallisk::testing {

// Keeps the log and the table rows a run reports, as the window shows them.
class RecordingSink final : public ReportSink {
 public:
  void AddLogEntry(std::string_view entry) override { log.emplace_back(entry); }
  void AddFile(const FileReport& file) override {
    log.push_back(FileLogEntry(file));
    rows.push_back(FileResultRow(file));
  }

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

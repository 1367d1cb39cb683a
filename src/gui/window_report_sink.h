#pragma once

#include <QElapsedTimer>

#include "core/model/report_sink.h"
#include "core/model/totals_by_key.h"
#include "passed_over.h"

namespace tallisk {

class LogModel;
class ResultModel;

// Reports a run into the window's Log list and Result table. Entries and rows go straight into
// the models and are shown to the views in batches a few times a second, each followed by a
// pass through the event queue so the window stays painted while the run goes on; the rest is
// shown when the sink goes away, also when an error ends the run.
class WindowReportSink final : public ReportSink {
 public:
  WindowReportSink(LogModel& log, ResultModel& table);
  ~WindowReportSink() override;
  WindowReportSink(const WindowReportSink&) = delete;
  WindowReportSink& operator=(const WindowReportSink&) = delete;

  void AddLogEntry(std::string_view entry) override;
  // Adds the file's entry to the log and its row, with its numbers, to the table.
  void AddFile(const FileReport& file) override;
  // Keeps what the run passed over in the PassedOver given to CollectFailures, if any.
  void AddFailure(const IoError& error) override;

  // Asks the run for a heartbeat often enough to keep the window painted.
  std::chrono::nanoseconds ProgressInterval() const override;
  // Keeps the window painted as between two files.
  void Progress() override;

  // Shows the views everything reported so far.
  void Flush();
  // Shows the views everything reported so far and lets the window repaint now.
  void Repaint();
  // Adds each file also to `byLanguage` under its language (AddToLanguageTotals).
  void CollectByLanguage(TotalsByKey& byLanguage) { byLanguage_ = &byLanguage; }
  // Keeps in `failures` what the run passes over, to be shown once it has ended.
  void CollectFailures(PassedOver& failures) { failures_ = &failures; }

 private:
  void KeepWindowAlive();

  LogModel& log_;
  ResultModel& table_;
  QElapsedTimer sinceRefresh_;
  TotalsByKey* byLanguage_ = nullptr;
  PassedOver* failures_ = nullptr;
};

}  // namespace tallisk

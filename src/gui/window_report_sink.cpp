#include "window_report_sink.h"

#include <QCoreApplication>

#include "core/run/language_totals.h"
#include "core/text/report_text.h"
#include "log_model.h"
#include "result_model.h"

namespace tallisk {

namespace {

// How often a running command lets the window repaint, and how often the engine is asked to
// say that it is still going.
constexpr qint64 kRefreshMilliseconds = 200;
constexpr std::chrono::milliseconds kHeartbeat{100};

}  // namespace

WindowReportSink::WindowReportSink(LogModel& log, ResultModel& table) : log_(log), table_(table) {
  sinceRefresh_.start();
}

WindowReportSink::~WindowReportSink() {
  try {
    Flush();
  } catch (...) {
    // Out of memory while unwinding: the views keep what they already show.
  }
}

void WindowReportSink::AddLogEntry(std::string_view entry) {
  log_.Add(entry);
  KeepWindowAlive();
}

void WindowReportSink::AddFile(const FileReport& file) {
  log_.Add(FileLogEntry(file));
  table_.Add(file);
  if (byLanguage_) AddToLanguageTotals(*byLanguage_, file);
  KeepWindowAlive();
}

void WindowReportSink::AddFailure(const IoError& error) {
  if (failures_) failures_->Add(error);
}

std::chrono::nanoseconds WindowReportSink::ProgressInterval() const {
  return kHeartbeat;
}

void WindowReportSink::Progress() {
  try {
    KeepWindowAlive();
  } catch (...) {
    // Out of memory while showing rows: the views catch up at the next file.
  }
}

void WindowReportSink::Repaint() {
  Flush();
  QCoreApplication::processEvents();
  sinceRefresh_.restart();
}

void WindowReportSink::Flush() {
  log_.ShowAdded();
  table_.ShowAdded();
}

void WindowReportSink::KeepWindowAlive() {
  if (sinceRefresh_.elapsed() < kRefreshMilliseconds) return;
  Repaint();
}

}  // namespace tallisk

#include "window_report_sink.h"

#include <QCoreApplication>

#include "core/text/report_text.h"
#include "log_model.h"
#include "result_model.h"

namespace tallisk {

namespace {

// How often a running command lets the window repaint.
constexpr qint64 kRefreshMilliseconds = 200;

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
  KeepWindowAlive();
}

void WindowReportSink::Flush() {
  log_.ShowAdded();
  table_.ShowAdded();
}

void WindowReportSink::KeepWindowAlive() {
  if (sinceRefresh_.elapsed() < kRefreshMilliseconds) return;
  Flush();
  QCoreApplication::processEvents();
  sinceRefresh_.restart();
}

}  // namespace tallisk

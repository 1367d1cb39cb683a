#include "window_report_sink.h"

#include <QCoreApplication>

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
  entries_.push_back(entry);
  KeepWindowAlive();
}

void WindowReportSink::AddResultRow(const ResultRow& row) {
  for (const std::string* cell : {&row.path, &row.lines, &row.size, &row.chars, &row.hits}) {
    cells_.push_back(*cell);
  }
  KeepWindowAlive();
}

void WindowReportSink::Flush() {
  log_.Append(entries_);
  table_.Append(cells_);
}

void WindowReportSink::KeepWindowAlive() {
  if (sinceRefresh_.elapsed() < kRefreshMilliseconds) return;
  Flush();
  QCoreApplication::processEvents();
  sinceRefresh_.restart();
}

}  // namespace tallisk

#pragma once

#include <memory>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "core/model/count_options.h"
#include "core/model/report_sink.h"
#include "core/model/totals_by_key.h"
#include "core/run/count_run.h"

namespace tallisk {

// The output formats of tallisk-count.
enum class OutputFormat {
  kReport,  // the log, entry by entry, as the window's "Protokoll" page shows it
  kCsv,     // one record per file (RFC 4180)
  kJson,    // one JSON document
};

// What a printer prints: a count or a join, with every file or with the totals only.
struct PrintScope {
  bool join = false;
  bool summaryOnly = false;
};

// A run's printer: the sink of the run, told also when the run begins and when it reaches its
// end. It prints each file as it arrives and keeps none, so memory does not grow with the
// number of files. A run that an error ends gets no end: the output stops where it was.
class RunPrinter : public ReportSink {
 public:
  // Only the report prints the log's entries; the other formats hold files and totals.
  void AddLogEntry(std::string_view /*entry*/) override {}
  // Before the walk, with the run's directory as given and its types in walk order; `paths`
  // lists the paths as given when there are several, or a file, and is empty for one
  // directory.
  virtual void Begin(const RunOptions& options, const std::vector<std::string>& paths) = 0;
  // After a count that reached its end, with the totals per key asked for (--by-type).
  virtual void EndCount(const CountSummary& summary, std::span<const TotalsByKey* const> byKey) = 0;
  // After a join that reached its end; `totals` holds Files and Size.
  virtual void EndJoin(const TCountStats& totals) = 0;
};

// The printer of `format` for `scope`, writing to `out`.
std::unique_ptr<RunPrinter> MakeRunPrinter(OutputFormat format, PrintScope scope,
                                           std::ostream& out);

}  // namespace tallisk

#pragma once

#include <memory>
#include <ostream>
#include <string>

#include "app/run_printer.h"
#include "core/diff/diff_run.h"

namespace tallisk {

// A comparison's printer: told the two states first, then each file as it comes, then the
// end. It keeps the totals per language only, never the files.
class DiffPrinter : public DiffSink {
 public:
  // Before the comparison, with the two states as given (folders or revisions).
  virtual void Begin(const std::string& before, const std::string& after) = 0;
  // After a comparison that reached its end.
  virtual void End() = 0;
};

// The printer of `format`, writing to `out`; with `summaryOnly` the totals alone.
std::unique_ptr<DiffPrinter> MakeDiffPrinter(OutputFormat format, bool summaryOnly,
                                             std::ostream& out);

}  // namespace tallisk

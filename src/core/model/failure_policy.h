#pragma once

#include "core/model/count_options.h"
#include "core/model/report_sink.h"
#include "platform/io_error.h"

namespace tallisk {

// What a run does with a file or folder that cannot be read, by its options: the one rule the
// walk, the count and the join all follow.
class FailurePolicy {
 public:
  enum class Outcome {
    kEndRun,    // the error ends the run
    kReport,    // the sink is told, and the run goes on
    kPassOver,  // nothing is said, and the run goes on
  };

  explicit FailurePolicy(const RunOptions& options) noexcept
      : keepGoing_(options.keepGoing), nameDeniedFolders_(options.nameDeniedFolders) {}

  // A file that cannot be opened or read: reported with keepGoing, else the end of the run.
  Outcome ForFile(const IoError& error) const noexcept;

  // A folder that cannot be opened or listed. One that may not be read is passed over in
  // silence unless the run goes on past errors or names such folders, and never ends the run;
  // any other error is treated as a file's.
  Outcome ForFolder(const IoError& error) const noexcept;

  // A file of git's rules that cannot be used (unreadable, too big, damaged), or what git said
  // when asked: reported, and the run goes on without it, as git itself only warns.
  Outcome ForGitRules(const IoError& /*error*/) const noexcept { return Outcome::kReport; }

  // Does what `outcome` says with `error`: throws it to end the run, tells `sink`, or nothing.
  static void Apply(Outcome outcome, IoError error, ReportSink& sink);

 private:
  bool keepGoing_;
  bool nameDeniedFolders_;
};

// Whether `error` says that the file or folder may not be read (EACCES, EPERM).
bool IsAccessDenied(const IoError& error) noexcept;

}  // namespace tallisk

#pragma once

#include <string>
#include <vector>

#include "core/run/count_run.h"
#include "platform/io_error.h"
#include "support/recording_sink.h"

namespace tallisk::testing {

// What a count reported, to compare runs with different numbers of threads: its log, a row per
// file with every cell, and the code and path of the error that ended it ("" for none).
struct RunOutcome {
  std::vector<std::string> log;
  std::vector<std::string> rows;
  std::string error;
  bool operator==(const RunOutcome&) const = default;
};

// Counts with `options` on `jobs` threads and keeps what the run reported.
inline RunOutcome CountWithJobs(FileSystem& fs, RunOptions options, unsigned jobs) {
  options.jobs = jobs;
  RecordingSink sink;
  RunOutcome outcome;
  try {
    RunCount(fs, sink, options);
  } catch (const IoError& error) {
    outcome.error = std::to_string(error.code()) + " " + error.path();
  }
  outcome.log = sink.log;
  for (const ResultRow& row : sink.rows) {
    outcome.rows.push_back(row.path + "|" + row.lines + "|" + row.size + "|" + row.chars + "|" +
                           row.hits);
  }
  return outcome;
}

}  // namespace tallisk::testing

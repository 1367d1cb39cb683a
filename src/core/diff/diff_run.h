#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/diff/file_diff.h"
#include "core/model/count_options.h"
#include "core/syntax/language.h"
#include "platform/file_system.h"
#include "platform/io_error.h"

namespace tallisk {

// One state of a comparison: a folder of a file system, walked with the run's options.
struct DiffSide {
  FileSystem* fs = nullptr;
  std::string directory;  // as typed
};

// One file of a comparison, as the printers show it.
struct FileDiffReport {
  std::string_view path;     // below the compared folders; for a removed file its old path
  std::string_view oldPath;  // where a rename found it in the old state; empty for none
  const Language* language = nullptr;  // by the name of `path`; nullptr for none known
  const FileChange& change;
};

// Where a comparison reports.
class DiffSink {
 public:
  virtual ~DiffSink() = default;
  // One file, in the order of their paths (bytes compared).
  virtual void AddFile(const FileDiffReport& file) = 0;
  // A file or folder that could not be read and was passed over, where FailurePolicy has it
  // reported.
  virtual void AddFailure(const IoError& /*error*/) {}
};

// How a comparison finds the files moved between its states.
struct MoveFinding {
  // The moves found beforehand (git's rename detection), each as its old and new path below
  // the compared folders; a pair whose paths are not a removed and an added file is left out.
  std::vector<std::pair<std::string, std::string>> known;
  // Whether a removed file whose bytes an added one has (of those left) moved there.
  bool exact = false;
};

// Compares `before` with `after`: walks each as a count walks it (types, excludes, ...; a file
// that several types find is one file), pairs the files by their path below the walked folder,
// and reports each pair, each file only in `after` (added) and each only in `before`
// (removed) with what changed in its lines (CompareFile). A removed file that `moves` finds
// moved is reported as the added file it became, with its old path (and its lines compared
// with that file's); where several removed files have an added one's bytes, one of the same
// name is taken first. Files are read and
// compared on RunOptions::jobs threads. A file or folder that cannot be read is dealt with as
// FailurePolicy says: IoError ends the run, or the sink is told.
void RunDiff(const DiffSide& before, const DiffSide& after, const RunOptions& options,
             const MoveFinding& moves, DiffSink& sink);

}  // namespace tallisk

#pragma once

#include <cstddef>
#include <string>

#include "core/model/count_options.h"
#include "core/model/count_stats.h"
#include "core/model/report_sink.h"
#include "core/walk/tree_walk.h"
#include "platform/file_system.h"

namespace tallisk {

// Copies the lines of `path` to `output`, each followed by CR LF, byte for byte otherwise.
// A missing file copies nothing. Throws IoError (code 32 when `path` is the output itself).
// Kept under its established name for callers that hold a path; the join's walk uses
// AppendStream on files opened relative to their directory.
void AppendFile(FileSystem& fs, const std::string& path, OutputFile& output);

// Copies the lines of the open `input` as AppendFile does and hands them to the system before
// returning, so a full disk is reported at the file that did not fit.
void AppendStream(InputFile& input, OutputFile& output);

// Walks the tree for the type `type`, appending each admitted file to `output` and reporting
// it, joined, with its size to AddFile; adds the file and its size to `totals`. IoError ends
// the walk where it happens, unless the run goes on past errors: then the file or directory is
// reported by AddFailure and passed over.
void ConcatDirectory(TreeWalk& walk, std::size_t type, ReportSink& sink, const RunOptions& options,
                     OutputFile& output, TCountStats& totals);

}  // namespace tallisk

#pragma once

#include <cstddef>
#include <string>

#include "core/model/count_options.h"
#include "core/model/count_stats.h"
#include "core/model/report_sink.h"
#include "core/walk/tree_walk.h"
#include "platform/file_system.h"

namespace tallisk {

// Copies the lines of the open `input` to `output`, each followed by CR LF, byte for byte
// otherwise, and hands them to the system before returning, so a full disk is reported at the
// file that did not fit. Throws IoError (code 32 when `input` is the output itself).
void AppendStream(InputFile& input, OutputFile& output);

// Walks the tree for the type `type`, appending each admitted file to `output` and reporting
// it, joined, with its size to AddFile; adds the file and its size to `totals`. IoError ends
// the walk where it happens, unless the run goes on past errors: then the file or directory is
// reported by AddFailure and passed over.
void ConcatDirectory(TreeWalk& walk, std::size_t type, ReportSink& sink, const RunOptions& options,
                     OutputFile& output, TCountStats& totals);

}  // namespace tallisk

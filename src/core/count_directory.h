#pragma once

#include <string>

#include "count_options.h"
#include "count_stats.h"
#include "platform/file_system.h"
#include "report_sink.h"

namespace tallisk {

// Walks `directory` for `mask`: counts each matching file whose name is longer than two bytes,
// adds it to `totals`, reports a log entry and a table row for it, then (when
// options.searchSubdirectories) walks each subdirectory depth-first after the files.
// IoError from a file ends the walk at once.
void CountDirectory(FileSystem& fs, ReportSink& sink, const RunOptions& options,
                    const std::string& directory, const std::string& mask,
                    const std::string& searchText, TCountStats& totals);

}  // namespace tallisk

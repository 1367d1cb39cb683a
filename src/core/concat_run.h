#pragma once

#include <string>

#include "count_options.h"
#include "count_stats.h"
#include "platform/file_system.h"
#include "report_sink.h"

namespace tallisk {

// Joins the lines of every file the count would visit into `outputPath`, which is replaced
// only when the join succeeds, reporting each copied file. The caller empties the log and the
// table before. IoError ends the run where it happens; `outputPath` then stays as it was.
// Returns the number of files copied (Files) and their sizes (Size).
TCountStats RunConcat(FileSystem& fs, ReportSink& sink, const RunOptions& options,
                      const std::string& outputPath);

}  // namespace tallisk

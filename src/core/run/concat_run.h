#pragma once

#include <string>

#include "core/model/count_options.h"
#include "core/model/count_stats.h"
#include "core/model/report_sink.h"
#include "platform/file_system.h"

namespace tallisk {

// Joins the lines of every file the count would visit into `outputPath`, which is replaced
// only when the join succeeds, reporting each copied file. The caller empties the log and the
// table before. IoError ends the run where it happens; `outputPath` then stays as it was.
// Returns the number of files copied (Files) and their sizes (Size).
TCountStats RunConcat(FileSystem& fs, ReportSink& sink, const RunOptions& options,
                      const std::string& outputPath);

}  // namespace tallisk

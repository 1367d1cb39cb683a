#pragma once

#include <string>

#include "count_options.h"
#include "count_stats.h"
#include "platform/file_system.h"
#include "report_sink.h"

namespace tallisk {

// Copies the lines of `path` to `output`, each followed by CR LF, byte for byte otherwise.
// A missing file copies nothing. Throws IoError (code 32 when `path` is the output itself).
void AppendFile(FileSystem& fs, const std::string& path, OutputFile& output);

// Walks `directory` for `mask` exactly as CountDirectory does, appending each admitted file to
// `output` and reporting its shortened path in the log and its full path in the table.
void ConcatDirectory(FileSystem& fs, ReportSink& sink, const RunOptions& options,
                     const std::string& directory, const std::string& mask, OutputFile& output,
                     TCountStats& totals);

}  // namespace tallisk

/*
 * Joins matching files into one output, mask by mask, with one running total.
 */
#include "concat_run.h"

#include "OrvoTools.h"
#include "concat_directory.h"
#include "count_run.h"

namespace tallisk {

TCountStats RunConcat(FileSystem& fs, ReportSink& sink, const RunOptions& options,
                      const std::string& outputPath) {
  TCountStats totals;
  const std::unique_ptr<OutputFile> output = fs.Create(outputPath);
  for (const std::string& mask : options.fileTypes) {
    sink.AddLogEntry("Suche " + ShortenPath(options.directory, 50) + mask);
    sink.AddLogEntry("");
    ConcatDirectory(fs, sink, options, options.directory, mask, *output, totals);
    sink.AddLogEntry(kSeparator);
  }
  // Reached only when no mask threw, as the old file may be replaced only after a complete join.
  output->Close();
  return totals;
}

}  // namespace tallisk

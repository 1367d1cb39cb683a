/*
 * Joins the files of all types, one type after another, into a single output. The output is
 * created before the first walk and closed after the last, and one tree walk object serves every
 * type.
 */
#include "core/run/concat_run.h"

#include "core/run/concat_directory.h"
#include "core/run/count_run.h"
#include "core/text/report_text.h"
#include "core/walk/tree_walk.h"

namespace tallisk {

TCountStats RunConcat(FileSystem& fs, ReportSink& sink, const RunOptions& options,
                      const std::string& outputPath) {
  TCountStats totals;
  const RunProgress progress = ProgressOf(sink);
  try {
    const std::unique_ptr<OutputFile> output = fs.Create(outputPath);
    TreeWalk walk(fs, options);
    for (std::size_t type = 0; type < options.fileTypes.size(); ++type) {
      sink.AddLogEntry(HeaderEntry(options.directory, options.fileTypes[type]));
      sink.AddLogEntry("");
      ConcatDirectory(walk, type, sink, options, *output, totals);
      sink.AddLogEntry(kSeparator);
    }
    // Closed inside the try, so that a failure here also gets the output's path.
    output->Close();
  } catch (IoError& error) {
    // Errors of source files arrive with their path already set by the appender and keep it.
    if (error.path().empty()) error.SetPath(outputPath);  // the output's own error
    throw;
  }
  return totals;
}

}  // namespace tallisk

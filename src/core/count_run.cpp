#include "count_run.h"

#include "OrvoTools.h"
#include "count_directory.h"
#include "count_pool.h"
#include "report_text.h"
#include "tree_walk.h"

namespace tallisk {

const std::string kSeparator(65, '_');

namespace {

RunStep Entry(std::string text) {
  RunStep step;
  step.entry = std::move(text);
  return step;
}

// Reports each step as the pool hands it back, in walk order.
class CountReporter {
 public:
  CountReporter(ReportSink& sink, const RunOptions& options) : sink_(sink), options_(options) {}

  void operator()(RunStep& step) {
    if (step.failure) return Fail(std::move(*step.failure));
    if (!step.isFile) return sink_.AddLogEntry(step.entry);
    if (step.kept) {
      step.stats = step.kept->stats;
      step.error = step.kept->error;
    }
    if (step.keep) {
      step.keep->stats = step.stats;
      step.keep->error = step.error;
    }
    if (step.silent) return;
    if (step.error) {
      try {
        std::rethrow_exception(step.error);
      } catch (IoError& error) {
        error.SetPath(step.path);
        return Fail(std::move(error));
      }
    }
    const TCountStats& file = step.stats;
    totals_ += file;
    totals_.Files += 1;
    const Language* language = options_.count.syntax ? LanguageOfFile(step.path) : nullptr;
    sink_.AddLogEntry(language ? SyntaxLogEntry(step.path, file) : FileLogEntry(step.path, file));
    sink_.AddResultRow(FileResultRow(step.path, file));
    sink_.AddFile(FileReport{options_.fileTypes[step.type], step.path, file, language});
  }

  const TCountStats& totals() const { return totals_; }

 private:
  void Fail(IoError error) {
    if (!options_.keepGoing) throw std::move(error);
    sink_.AddFailure(error);
  }

  ReportSink& sink_;
  const RunOptions& options_;
  TCountStats totals_;
};

CountSummary Summarize(const TCountStats& totals, const RunOptions& options) {
  CountSummary summary;
  summary.totals = totals;
  summary.linesCaption = Grouped(totals.Lines) + " Zeilen";
  summary.charactersCaption = Grouped(totals.Chars) + " Zeichen";
  summary.commentsCaption = Grouped(totals.Comments) + " Kommentare";
  summary.sizeCaption = FormatFileSize(totals.Size);
  summary.filesCaption = Grouped(totals.Files) + " Dateien";
  if (options.searchEnabled) {
    summary.searchMessage = "Die Zeichenfolge \"" + options.searchText + "\" wurde " +
                            std::to_string(totals.SearchHits) + " mal gezählt!";
  }
  return summary;
}

}  // namespace

CountSummary RunCount(FileSystem& fs, ReportSink& sink, const RunOptions& options) {
  const std::string searchText = options.searchEnabled ? options.searchText : std::string();
  CountReporter reporter(sink, options);
  {
    TreeWalk walk(fs, options);  // outlives the pool: steps point into what it keeps
    CountPool pool(fs, options.jobs, searchText, options.count,
                   [&reporter](RunStep& step) { reporter(step); });
    for (std::size_t type = 0; type < options.fileTypes.size(); ++type) {
      pool.Add(Entry(HeaderEntry(options.directory, options.fileTypes[type])));
      pool.Add(Entry(""));
      CountDirectory(walk, type, pool);
      pool.Add(Entry(kSeparator));
    }
    pool.Drain();
  }
  const CountSummary summary = Summarize(reporter.totals(), options);
  WriteSummary(sink, summary);
  return summary;
}

void WriteSummary(ReportSink& sink, const CountSummary& summary) {
  const TCountStats& totals = summary.totals;
  sink.AddLogEntry("Zusammenfassung:");
  sink.AddLogEntry("");
  sink.AddLogEntry(Grouped(totals.Lines) + " Zeilen gesamt");
  sink.AddLogEntry(Grouped(totals.Chars) + " Zeichen gesamt");
  sink.AddLogEntry(FormatFileSize(totals.Size) + " gesamt");
  sink.AddLogEntry(Grouped(totals.Files) + " Dateien gesamt");
  sink.AddLogEntry(Grouped(totals.Comments) + " Kommentare gesamt");
  if (summary.searchMessage) {
    sink.AddLogEntry("");
    sink.AddLogEntry(*summary.searchMessage);
  }
}

}  // namespace tallisk

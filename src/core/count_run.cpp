/*
 * Runs a count from start to summary. Each type of a directory, and each file named directly,
 * becomes a run of steps: a heading, an empty entry, the files, a separator. The pool takes the
 * steps, has the files counted and hands the steps back in the order added to one reporter, which
 * passes them to the sink and adds up the totals. Once the pool is drained, those totals are
 * turned into captions and written to the log.
 */
#include "count_run.h"

#include <memory>
#include <vector>

#include "OrvoTools.h"
#include "count_directory.h"
#include "count_pool.h"
#include "report_text.h"
#include "tree_walk.h"

namespace tallisk {

const std::string kSeparator(65, '_');

namespace {

// The type a file named as a PATH is reported under.
const std::string kNoType;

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
    if (step.failure) return Fail(std::move(*step.failure), true);
    if (!step.isFile) return sink_.AddLogEntry(step.entry);
    // The step that filled this place was added earlier, so it has already come back through here.
    if (step.kept) {
      step.stats = step.kept->stats;
      step.error = step.kept->error;
    }
    // Stored before the silent return below, so that a file counted ahead leaves its numbers or
    // its error for the step that reports it later.
    if (step.keep) {
      step.keep->stats = step.stats;
      step.keep->error = step.error;
    }
    if (step.silent) return;
    if (step.error) {
      // Rethrown to get at the IoError and name the file; an exception of another type passes on
      // and ends the run. A failed file returns before the totals, so it adds neither lines nor a
      // file.
      try {
        std::rethrow_exception(step.error);
      } catch (IoError& error) {
        error.SetPath(step.path);
        return Fail(std::move(error), false);
      }
    }
    const TCountStats& file = step.stats;
    totals_ += file;
    totals_.Files += 1;
    // Reported on this thread in walk order, so the first report of a file marks it.
    KeptCount* const kept = step.kept ? step.kept : step.keep;
    // A file that matches several types is added to the totals each time; only its report is
    // marked as repeated.
    const bool repeated = kept && kept->reported;
    if (kept) kept->reported = true;
    const Language* language = options_.count.syntax ? LanguageOfFile(step.path) : nullptr;
    // A file named directly carries the largest size_t as its type, which fails this test and
    // selects kNoType.
    const std::string& mask =
        step.type < options_.fileTypes.size() ? options_.fileTypes[step.type] : kNoType;
    sink_.AddFile(FileReport{mask, step.path, file, repeated, language});
  }

  const TCountStats& totals() const { return totals_; }

 private:
  // Folders and files differ only when access is denied: a denied folder is reported even without
  // keepGoing, while a denied file then ends the run.
  void Fail(IoError error, bool folder) {
    // The walk hands over a folder that may not be entered only when it is to be named.
    if (!options_.keepGoing && !(folder && IsAccessDenied(error))) throw std::move(error);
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

// The step that counts the file at `path`, opened from its folder.
RunStep FileStep(FileSystem& fs, const std::string& path) {
  RunStep step;
  step.isFile = true;
  step.path = path;
  step.type = static_cast<std::size_t>(-1);
  // "src/a.c" gives folder "src/" and name "a.c"; "a.c" alone gives folder "./", and "/a.c" keeps
  // "/" as its folder.
  const std::size_t slash = path.find_last_of('/');
  const std::string folder = slash == std::string::npos ? "./" : path.substr(0, slash + 1);
  step.name = slash == std::string::npos ? path : path.substr(slash + 1);
  // The error is kept in the step rather than thrown, so that it surfaces in its turn and under
  // the keepGoing rule.
  try {
    step.directory = fs.OpenDirectory(folder);
  } catch (const IoError&) {
    step.error = std::current_exception();
  }
  return step;
}

}  // namespace

CountSummary RunCount(FileSystem& fs, ReportSink& sink, const RunOptions& options) {
  return RunCount(fs, sink, options, {CountTarget{options.directory, false}});
}

CountSummary RunCount(FileSystem& fs, ReportSink& sink, const RunOptions& options,
                      const std::vector<CountTarget>& targets) {
  const std::string searchText = options.searchEnabled ? options.searchText : std::string();
  CountReporter reporter(sink, options);
  {
    // Each directory's options and walk outlive the pool: steps point into what a walk keeps.
    std::vector<std::unique_ptr<RunOptions>> walkOptions;
    std::vector<std::unique_ptr<TreeWalk>> walks;
    CountPool pool(fs, options.jobs, searchText, options.count,
                   [&reporter](RunStep& step) { reporter(step); });
    for (const CountTarget& target : targets) {
      if (target.isFile) {
        pool.Add(Entry("Datei " + target.path));
        pool.Add(Entry(""));
        pool.Add(FileStep(fs, target.path));
        pool.Add(Entry(kSeparator));
        continue;
      }
      // Held by pointer, so that the addresses stay valid when a later target makes the vectors
      // grow.
      RunOptions& walkOption = *walkOptions.emplace_back(std::make_unique<RunOptions>(options));
      walkOption.directory = target.path;
      TreeWalk& walk = *walks.emplace_back(std::make_unique<TreeWalk>(fs, walkOption));
      for (std::size_t type = 0; type < options.fileTypes.size(); ++type) {
        pool.Add(Entry(HeaderEntry(target.path, options.fileTypes[type])));
        pool.Add(Entry(""));
        CountDirectory(walk, type, pool);
        pool.Add(Entry(kSeparator));
      }
    }
    // Steps still pending would be absent from the totals read below.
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

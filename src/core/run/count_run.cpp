#include "core/run/count_run.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <variant>
#include <vector>

#include "core/run/copy_finder.h"
#include "core/run/count_directory.h"
#include "core/run/count_pool.h"
#include "core/run/folder_pool.h"
#include "core/syntax/language.h"
#include "core/text/OrvoTools.h"
#include "core/text/report_text.h"
#include "core/walk/tree_walk.h"
#include "platform/mask_match.h"

namespace tallisk {

const std::string kSeparator(65, '_');

namespace {

// The type a file named as a PATH is reported under.
const std::string kNoType;

RunStep Entry(std::string text) {
  return LogStep{std::move(text)};
}

// Reports each step as the pool hands it back, in walk order.
class CountReporter {
 public:
  CountReporter(FileSystem& fs, ReportSink& sink, const RunOptions& options)
      : sink_(sink), options_(options) {
    if (options.unique) copies_.emplace(fs);
  }

  void operator()(RunStep& step) {
    std::visit([this](auto& kind) { Take(kind); }, step);
  }

  const TCountStats& totals() const { return totals_; }
  const LeftOut& leftOut() const { return leftOut_; }
  // With RunOptions::unique, the files passed over as copies.
  std::int64_t copies() const { return copies_ ? copies_->copies() : 0; }

 private:
  void Take(LogStep& step) { sink_.AddLogEntry(step.entry); }

  void Take(FileToCount& step) {
    if (step.keep) Keep(*step.keep, step.count);
    // Read again for a later type, a file that failed was named under the first already.
    if (step.count.error && step.repeated) return;
    Report(step.path, step.type, step.repeated, step.count.stats, step.count.error,
           step.count.language, step.count.leftOut, step.count.hash);
  }

  void Take(FileCountedAhead& step) { Keep(step.keep, step.count); }

  void Take(ReusedCount& step) {
    const CountedAhead& numbers = *step.place.numbers;
    const CountedAhead::Index at = step.place.index;
    const std::exception_ptr& error = numbers.Error(at);
    // A file that failed is named once, under the first type that admits it.
    if (error && step.repeated) return;
    Report(step.path, step.type, step.repeated, numbers.Stats(at), error, numbers.Language(at),
           numbers.LeftOut(at), numbers.Hash(at));
  }

  void Take(DirectoryFailure& step) {
    if (step.passedOver) return FailGitRules(std::move(step.error));
    Fail(std::move(step.error), true);
  }

  static void Keep(AheadPlace place, const FileCount& count) {
    place.numbers->Put(place.index, count.stats, count.error, count.language, count.leftOut,
                       count.hash);
  }

  void Report(const std::string& path, std::size_t type, bool repeated, const TCountStats& file,
              const std::exception_ptr& error, FileLanguage language, bool leftOut,
              std::uint64_t hash) {
    if (error) {
      try {
        std::rethrow_exception(error);
      } catch (const IoError& raised) {
        // The error may be kept for a later type: it stays as it was raised.
        IoError failure = raised;
        failure.SetPath(path);
        return Fail(std::move(failure), false);
      }
    }
    if (leftOut) {
      // Left out for having no language or being generated is said; for another language
      // than -l asks for, not.
      if (language.generated) {
        ++leftOut_.generated;
      } else if (!language.language) {
        ++leftOut_.withoutLanguage;
      }
      return;
    }
    if (copies_ && IsCopy(path, repeated, file, hash)) return;
    totals_ += file;
    totals_.Files += 1;
    Deliver(path, type, repeated, file, language);
  }

  // Whether the file is a copy of one counted before; a file that an earlier type reported is
  // what it was there.
  bool IsCopy(const std::string& path, bool repeated, const TCountStats& file, std::uint64_t hash) {
    if (repeated) return copies_->WasCopy(path);
    try {
      return copies_->IsCopy(path, file.Size, hash);
    } catch (IoError& failure) {
      // The file or the one it may copy could not be read again: it is counted.
      failure.SetPath(path);
      Fail(std::move(failure), false);
      return false;
    }
  }

  // Hands a counted file to the sink.
  void Deliver(const std::string& path, std::size_t type, bool repeated, const TCountStats& file,
               FileLanguage language) {
    const std::string& mask = type < options_.fileTypes.size() ? options_.fileTypes[type] : kNoType;
    FileReport report{mask, path, file, repeated, language.language};
    report.generated = language.generated;
    sink_.AddFile(report);
  }

  void FailGitRules(IoError error) {
    FailurePolicy::Apply(FailurePolicy(options_).ForGitRules(error), std::move(error), sink_);
  }

  void Fail(IoError error, bool folder) {
    const FailurePolicy policy(options_);
    const auto outcome = folder ? policy.ForFolder(error) : policy.ForFile(error);
    FailurePolicy::Apply(outcome, std::move(error), sink_);
  }

  ReportSink& sink_;
  const RunOptions& options_;
  TCountStats totals_;
  LeftOut leftOut_;
  std::optional<CopyFinder> copies_;
};

CountSummary Summarize(const TCountStats& totals, const LeftOut& leftOut,
                       const RunOptions& options) {
  CountSummary summary;
  summary.totals = totals;
  summary.leftOut = leftOut;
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
RunStep PathStep(FileSystem& fs, const std::string& path) {
  FileToCount step;
  step.path = path;
  step.type = static_cast<std::size_t>(-1);
  const std::size_t slash = path.find_last_of('/');
  const std::string folder = slash == std::string::npos ? "./" : path.substr(0, slash + 1);
  step.count.name = slash == std::string::npos ? path : path.substr(slash + 1);
  try {
    step.count.directory = fs.OpenDirectory(folder);
  } catch (const IoError&) {
    step.count.error = std::current_exception();
  }
  return step;
}

}  // namespace

RunProgress ProgressOf(ReportSink& sink) {
  return RunProgress(sink.ProgressInterval(), [&sink] { sink.Progress(); });
}

CountSummary RunCount(FileSystem& fs, ReportSink& sink, const RunOptions& options) {
  return RunCount(fs, sink, options, {CountTarget{options.directory, false, {}}});
}

CountSummary RunCount(FileSystem& fs, ReportSink& sink, const RunOptions& options,
                      const std::vector<CountTarget>& targets) {
  CountOptions count = options.count;
  count.search = options.searchEnabled ? options.searchText : std::string();
  // The pool hashes each file's bytes where copies are to be told.
  count.hashContent = options.unique;
  const RunProgress progress = ProgressOf(sink);
  CountReporter reporter(fs, sink, options);
  std::vector<bool> excludesMatched(options.excludes.size());
  {
    CountPool pool(fs, options.jobs, count, [&reporter](RunStep& step) { reporter(step); });
    // The first walk of a directory lists its folders on the threads too; made for the first.
    std::optional<FolderPool> folders;
    for (const CountTarget& target : targets) {
      if (target.next) {
        pool.Add(Entry(target.path == "-" ? std::string("Dateien aus der Standardeingabe")
                                          : "Dateien aus " + target.path));
        pool.Add(Entry(""));
        for (std::string path; target.next(path);) pool.Add(PathStep(fs, path));
        pool.Add(Entry(kSeparator));
        continue;
      }
      if (target.isFile) {
        pool.Add(Entry("Datei " + target.path));
        pool.Add(Entry(""));
        pool.Add(PathStep(fs, target.path));
        pool.Add(Entry(kSeparator));
        continue;
      }
      RunOptions walkOptions = options;
      walkOptions.directory = target.path;
      TreeWalk walk(fs, walkOptions);
      for (std::size_t type = 0; type < options.fileTypes.size(); ++type) {
        pool.Add(Entry(HeaderEntry(target.path, options.fileTypes[type])));
        pool.Add(Entry(""));
        if (type == 0 && FolderPool::Takes(walkOptions)) {
          pool.Drain();
          if (!folders) {
            folders.emplace(fs, options.jobs, count,
                            [&reporter](RunStep& step) { reporter(step); });
          }
          folders->Walk(walkOptions, walk, excludesMatched);
        } else {
          CountDirectory(walk, type, pool);
        }
        pool.Add(Entry(kSeparator));
      }
      for (std::size_t i = 0; i < excludesMatched.size(); ++i) {
        if (walk.ExcludeMatched(i)) excludesMatched[i] = true;
      }
      // Steps point into what the walk keeps; what it keeps goes with it, directory by
      // directory.
      pool.Drain();
    }
    pool.Drain();
  }
  CountSummary summary = Summarize(reporter.totals(), reporter.leftOut(), options);
  summary.excludesMatched = std::move(excludesMatched);
  summary.copies = reporter.copies();
  WriteSummary(sink, summary);
  return summary;
}

void WriteSummary(ReportSink& sink, const CountSummary& summary) {
  AddSummaryEntries(sink, summary.totals, summary.searchMessage);
}

}  // namespace tallisk

#include "app/count_command.h"

#include <cerrno>
#include <new>
#include <string>
#include <system_error>
#include <vector>

#include "app/count_arguments.h"
#include "app/error_messages.h"
#include "app/file_filters.h"
#include "app/file_list.h"
#include "app/git_command.h"
#include "app/git_diff_texts.h"
#include "app/language_list.h"
#include "app/messages.h"
#include "app/option_words.h"
#include "app/progress_line.h"
#include "app/run_printer.h"
#include "core/model/failure_policy.h"
#include "core/model/totals_by_key.h"
#include "core/run/concat_run.h"
#include "core/run/count_run.h"
#include "core/run/language_totals.h"
#include "core/syntax/language.h"
#include "core/text/OrvoTools.h"
#include "core/text/error_text.h"
#include "core/text/report_text.h"
#include "core/walk/trailing_delimiter.h"
#include "platform/ascii_case.h"
#include "platform/io_error.h"
#include "platform/posix_file_system.h"

namespace tallisk {
namespace {

constexpr char kProgram[] = "tallisk-count: ";

void PrintMessage(std::ostream& err, const std::string& subject, const std::string& text) {
  PrintCountMessage(err, subject, text);
}

// Warns that the value of `option` holds a "," but matched nothing: one mask was meant as
// several.
void WarnOfComma(std::ostream& err, std::string_view option, const std::string& value) {
  err << kProgram
      << Fill(Tr("warning: %1 \"%2\" matched nothing; it holds a \",\", but %1 takes one "
                 "mask: give each mask its own %1"),
              {option, value})
      << '\n';
}

// Hands the run to the printer, and reports what --keep-going passes over on `err`.
class CommandSink final : public ReportSink {
 public:
  CommandSink(RunPrinter& printer, std::ostream& out, std::ostream& err)
      : printer_(printer), out_(out), err_(err) {}

  void AddLogEntry(std::string_view entry) override { printer_.AddLogEntry(entry); }
  void AddFile(const FileReport& file) override {
    if (progress_) progress_->Add(file.stats.Size);
    printer_.AddFile(file);
    for (Watched& type : watched_) type.found = type.found || file.mask == type.mask;
    if (byType_) byType_->AddFile(file.mask, file);
    if (byLanguage_) AddToLanguageTotals(*byLanguage_, file);
  }
  void AddFailure(const IoError& error) override {
    out_.flush();  // on a terminal the message then stands after what came before it
    if (progress_) progress_->Clear();
    PrintMessage(err_, error.path(), ErrorMessage(error));
    passedOver_ = true;
  }

  bool passedOver() const { return passedOver_; }

  // Tells `progress` of each file and draws it on the run's heartbeat; nullptr for none.
  void ShowProgress(ProgressLine* progress) { progress_ = progress; }
  std::chrono::nanoseconds ProgressInterval() const override {
    return progress_ ? std::chrono::nanoseconds(ProgressLine::kInterval)
                     : std::chrono::nanoseconds{};
  }
  void Progress() override {
    if (progress_) progress_->Tick(ProgressLine::Clock::now());
  }

  // Notes whether the type `mask` finds a file.
  void Watch(const std::string& mask) { watched_.push_back({mask, false}); }
  // The types watched that found no file.
  std::vector<std::string> FoundNothing() const {
    std::vector<std::string> masks;
    for (const Watched& type : watched_) {
      if (!type.found) masks.push_back(type.mask);
    }
    return masks;
  }

  // Adds each file also to `byType` under its type.
  void CollectByType(TotalsByKey& byType) { byType_ = &byType; }
  // Adds each file also to `byLanguage` under its language; one of no known language only to
  // the total.
  void CollectByLanguage(TotalsByKey& byLanguage) { byLanguage_ = &byLanguage; }

 private:
  struct Watched {
    std::string mask;
    bool found;
  };
  std::vector<Watched> watched_;
  ProgressLine* progress_ = nullptr;
  TotalsByKey* byType_ = nullptr;
  TotalsByKey* byLanguage_ = nullptr;
  RunPrinter& printer_;
  std::ostream& out_;
  std::ostream& err_;
  bool passedOver_ = false;
};

// Makes every failed write of `out` throw at once, so a run stops when its output cannot be
// written; the caller's exception mask is put back when the command ends.
class ThrowOnBadWrite {
 public:
  explicit ThrowOnBadWrite(std::ostream& out) : out_(out), mask_(out.exceptions()) {
    out_.exceptions(std::ios::badbit);
  }
  ~ThrowOnBadWrite() { Release(); }
  ThrowOnBadWrite(const ThrowOnBadWrite&) = delete;
  ThrowOnBadWrite& operator=(const ThrowOnBadWrite&) = delete;

  // Stops throwing, for writing out what is left after an error. The stream keeps its state;
  // a bit already set is left out of the mask, where it would throw at once.
  void Release() { out_.exceptions(mask_ & ~out_.rdstate()); }

 private:
  std::ostream& out_;
  std::ios::iostate mask_;
};

// What `path` is to a count: a directory that may be entered, or a regular file (or a link to
// either); otherwise why it cannot be counted.
struct PathCheck {
  bool isFile = false;
  std::string problem;  // empty when the path can be counted
};

PathCheck CheckPath(FileSystem& fs, const std::string& path) {
  EntryKind kind = EntryKind::kOther;
  try {
    kind = fs.KindOf(path);
  } catch (const IoError& e) {
    return {false, ReasonMessage(e.systemError())};
  }
  if (kind == EntryKind::kFile) return {true, {}};
  if (kind != EntryKind::kDirectory) return {false, ReasonMessage(ENOTDIR)};
  try {
    fs.OpenDirectory(IncludeTrailingDelimiter(path));
  } catch (const IoError& e) {
    return {false, ErrorMessage(e)};
  }
  return {};
}

// Shows the progress line for the life of the object, where the run may; the output takes it
// off before it writes.
class ProgressShown {
 public:
  ProgressShown(const CountTerminal& terminal, bool quiet) : terminal_(terminal) {
    if (!ShowsProgress(terminal.progressFd, quiet)) return;
    line_.emplace(terminal.progressFd, ProgressLine::Clock::now());
    if (terminal_.output) terminal_.output->SetBeforeWrite([this] { line_->Clear(); });
  }
  ~ProgressShown() {
    if (line_ && terminal_.output) terminal_.output->SetBeforeWrite({});
  }
  ProgressShown(const ProgressShown&) = delete;
  ProgressShown& operator=(const ProgressShown&) = delete;

  ProgressLine* line() { return line_ ? &*line_ : nullptr; }

 private:
  const CountTerminal& terminal_;
  std::optional<ProgressLine> line_;
};

// Orders the table per language as --sort asks: a number most first, names A to Z in any
// case; ties by name.
void SortLanguages(TotalsByKey& table, CountArguments::Sort sort) {
  using enum CountArguments::Sort;
  if (sort == kFirstMet) return;
  const auto folded = [](const std::string& text) {
    std::string out(text);
    for (char& c : out) c = AsciiLower(c);
    return out;
  };
  const auto number = [sort](const TCountStats& stats) {
    switch (sort) {
      case kFiles:
        return stats.Files;
      case kLines:
        return stats.Lines;
      case kComments:
        return stats.Comments;
      case kBlanks:
        return stats.Blanks;
      default:
        return stats.Code;
    }
  };
  table.SortRows([&](const TotalsByKey::Row& a, const TotalsByKey::Row& b) {
    if (sort != kName && number(a.stats) != number(b.stats)) {
      return number(a.stats) > number(b.stats);
    }
    return folded(a.key) < folded(b.key);
  });
}

// What a count left out, and a count of the default masks that found nothing, said in one line
// each on `err`.
void SayWhatWasMissed(const CountArguments& arguments, const RunOptions& options,
                      const CountSummary& summary, std::ostream& err) {
  if (summary.leftOut.withoutLanguage > 0) {
    PrintMessage(err, "",
                 Fill(Tr("%1 files of no known language not counted"),
                      {Grouped(summary.leftOut.withoutLanguage)}));
  }
  if (summary.leftOut.generated > 0) {
    PrintMessage(err, "",
                 Fill(Tr("%1 generated or minified files not counted (--no-generated)"),
                      {Grouped(summary.leftOut.generated)}));
  }
  if (summary.totals.Files == 0 && !arguments.typesGiven && !arguments.byLanguage) {
    std::string masks;
    for (const std::string& type : options.fileTypes) masks += (masks.empty() ? "" : ", ") + type;
    PrintMessage(err, "",
                 Fill(Tr("No file found; the masks were %1. --by-language without --type "
                         "counts every file of a known language"),
                      {masks}));
  }
}

}  // namespace

int RunCountOn(const CountArguments& arguments, std::ostream& out, std::ostream& err,
               FileSystem& fs, RevisionTargets* tree, const CountTerminal& terminal) {
  RunOptions options = arguments.options;
  std::vector<CountTarget> targets;
  if (arguments.paths.empty() && arguments.fileLists.empty()) {
    const std::string current = CurrentDir();
    if (current.empty()) {
      PrintMessage(err, "", Tr("The current directory cannot be reached"));
      return kExitUsage;
    }
    targets.push_back(CountTarget{IncludeTrailingDelimiter(current), false, {}});
  }
  // Every path is checked before anything is printed.
  for (const std::string& path : arguments.paths) {
    PathCheck check;
    if (tree) {
      check.problem = tree->Problem(path, check.isFile);
    } else {
      check = CheckPath(fs, path);
    }
    if (!check.problem.empty()) {
      PrintMessage(err, path, check.problem);
      return kExitUsage;
    }
    if (check.isFile && arguments.joinFile) {
      PrintMessage(err, path, ReasonMessage(ENOTDIR));
      return kExitUsage;
    }
    targets.push_back(CountTarget{path, check.isFile, {}});
  }
  // The lists are opened before anything is printed, and read as the count goes.
  std::vector<std::unique_ptr<FileList>> lists;
  CommandSink* failures = nullptr;  // set once the sink is there, before the count reads a list
  for (const CountArguments::FileListName& name : arguments.fileLists) {
    try {
      lists.push_back(std::make_unique<FileList>(name.name, name.separator));
    } catch (const IoError& e) {
      PrintMessage(err, name.name, ErrorMessage(e));
      return kExitUsage;
    }
    const auto next = [list = lists.back().get(), &options, &arguments, &failures,
                       &fs](std::string& path) {
      while (list->Next(path)) {
        if (!ListedFileAdmitted(options, arguments.typesGiven, path)) continue;
        // A file the list names must be there; what is no file is passed over, as a walk
        // passes over what is neither a file nor a folder.
        EntryKind kind = EntryKind::kOther;
        try {
          kind = fs.KindOf(path);
        } catch (IoError& failure) {
          failure.SetPath(path);
          const FailurePolicy::Outcome outcome = FailurePolicy(options).ForFile(failure);
          if (outcome == FailurePolicy::Outcome::kEndRun) throw;
          if (outcome == FailurePolicy::Outcome::kReport) failures->AddFailure(failure);
          continue;
        }
        if (kind == EntryKind::kFile) return true;
      }
      return false;
    };
    targets.push_back(CountTarget{name.name, false, next});
  }
  options.directory = targets.front().path;
  if (tree) {
    std::vector<std::string> directories;
    for (const CountTarget& target : targets) {
      if (!target.isFile) directories.push_back(target.path);
    }
    tree->Check(options, directories);
  }
  // One directory prints as it always did; several paths, or a file, are listed.
  std::vector<std::string> listed;
  if (targets.size() > 1 || targets.front().isFile || targets.front().next) {
    for (const CountTarget& target : targets) listed.push_back(target.path);
  }

  const std::unique_ptr<RunPrinter> printer = MakeRunPrinter(
      arguments.format, PrintScope{arguments.joinFile.has_value(), arguments.summaryOnly}, out);
  CommandSink sink(*printer, out, err);
  failures = &sink;
  for (const std::size_t type : arguments.typesWithComma) sink.Watch(options.fileTypes[type]);
  std::vector<bool> excludesMatched(options.excludes.size(), true);
  std::int64_t copies = 0;
  {
    ProgressShown progress(terminal, arguments.quiet);
    sink.ShowProgress(progress.line());
    printer->Begin(options, listed);
    if (arguments.joinFile) {
      printer->EndJoin(RunConcat(fs, sink, options, *arguments.joinFile));
    } else {
      TotalsByKey byType(kTypeTotalsNames);
      std::vector<const TotalsByKey*> byKey;
      if (arguments.byType) {
        for (const std::string& type : options.fileTypes) byType.AddKey(type);
        sink.CollectByType(byType);
        byKey.push_back(&byType);
      }
      // The report of a --syntax count always ends with its table per language.
      TotalsByKey byLanguage(kLanguageTotalsNames);
      // The page always shows them.
      if (arguments.byLanguage || arguments.format == OutputFormat::kHtml ||
          (options.count.syntax && arguments.format == OutputFormat::kReport)) {
        sink.CollectByLanguage(byLanguage);
        byKey.push_back(&byLanguage);
      }
      const CountSummary summary = RunCount(fs, sink, options, targets);
      SortLanguages(byLanguage, arguments.sort);
      printer->EndCount(summary, byKey);
      out.flush();
      if (ProgressLine* line = progress.line()) line->Clear();
      SayWhatWasMissed(arguments, options, summary, err);
      excludesMatched = summary.excludesMatched;
      copies = summary.copies;
    }
  }
  out.flush();
  // What the run passed over, and the peers' habit of a list where one mask is taken: said
  // once the output stands.
  if (!arguments.quiet && options.unique) {
    err << kProgram
        << Fill(Tr("%1 copies of files counted before passed over (--unique)"),
                {std::to_string(copies)})
        << '\n';
  }
  if (!arguments.quiet) {
    for (const std::string& mask : sink.FoundNothing()) WarnOfComma(err, "--type", mask);
    for (const std::size_t exclude : arguments.excludesWithComma) {
      if (!excludesMatched[exclude]) WarnOfComma(err, "--exclude", options.excludes[exclude]);
    }
  }
  if (tree) tree->Finish(err);
  return sink.passedOver() ? kExitError : kExitOk;
}

namespace {

int Run(const CountArguments& arguments, int argc, const char* const* argv, std::ostream& out,
        std::ostream& err, FileSystem& fs, const CountTerminal& terminal) {
  if (arguments.git || !arguments.diff.empty()) {
    return RunGitCommand(arguments, argc, argv, out, err, fs);
  }
  return RunCountOn(arguments, out, err, fs, nullptr, terminal);
}

}  // namespace

void PrintCountMessage(std::ostream& err, const std::string& subject, const std::string& text) {
  err << kProgram;
  if (!subject.empty()) err << subject << ": ";
  err << ErrorBoxText(text) << '\n';
}

int RunCountCommand(int argc, const char* const* argv, std::ostream& out, std::ostream& err,
                    FileSystem& fs, const CountTerminal& terminal) {
  CountArguments arguments;
  try {
    arguments = ParseCountArguments(argc, argv);
  } catch (const UsageError& e) {
    err << kProgram << e.what() << '\n'
        << Fill(Tr("Try '%1 --help' for more information."), {"tallisk-count"}) << '\n';
    return kExitUsage;
  }

  ThrowOnBadWrite throwOnBadWrite(out);
  try {
    switch (arguments.action) {
      case CountArguments::Action::kHelp:
        out << CountHelpText() << std::flush;
        return kExitOk;
      case CountArguments::Action::kVersion:
        out << CountVersionText() << '\n' << std::flush;
        return kExitOk;
      case CountArguments::Action::kListLanguages:
        out << LanguageListText() << std::flush;
        return kExitOk;
      case CountArguments::Action::kCompleteWords:
        out << option_words::CompletionWords(arguments.completeWords) << std::flush;
        return kExitOk;
      case CountArguments::Action::kRun:
        return Run(arguments, argc, argv, out, err, fs, terminal);
    }
  } catch (const GitError& e) {
    // Raised before anything is printed: the repository or a revision cannot be read.
    throwOnBadWrite.Release();
    out.flush();
    PrintMessage(err, "", git_diff_texts::GitErrorText(e));
    return kExitUsage;
  } catch (const IoError& e) {
    throwOnBadWrite.Release();
    out.flush();
    PrintMessage(err, e.path(), ErrorMessage(e));
  } catch (const std::ios::failure&) {
    throwOnBadWrite.Release();
    PrintMessage(err, Tr("standard output"), Tr("Write error"));
  } catch (const std::bad_alloc&) {
    throwOnBadWrite.Release();
    out.flush();
    PrintMessage(err, "", ReasonMessage(ENOMEM));
  } catch (const std::exception& e) {
    throwOnBadWrite.Release();
    out.flush();
    PrintMessage(err, "", Fill(Tr("Internal error: %1"), {e.what()}));
  }
  return kExitError;
}

int RunCountCommand(int argc, const char* const* argv, std::ostream& out, std::ostream& err,
                    const CountTerminal& terminal) {
  PosixFileSystem fs;
  return RunCountCommand(argc, argv, out, err, fs, terminal);
}

}  // namespace tallisk

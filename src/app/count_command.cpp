#include "app/count_command.h"

#include <cerrno>
#include <new>
#include <string>
#include <system_error>
#include <vector>

#include "app/count_arguments.h"
#include "app/git_command.h"
#include "app/git_diff_texts.h"
#include "app/language_list.h"
#include "app/run_printer.h"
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
#include "platform/system_reason.h"

namespace tallisk {
namespace {

constexpr char kProgram[] = "tallisk-count: ";

void PrintMessage(std::ostream& err, const std::string& subject, const std::string& text) {
  PrintCountMessage(err, subject, text);
}

// Hands the run to the printer, and reports what --keep-going passes over on `err`.
class CommandSink final : public ReportSink {
 public:
  CommandSink(RunPrinter& printer, std::ostream& out, std::ostream& err)
      : printer_(printer), out_(out), err_(err) {}

  void AddLogEntry(std::string_view entry) override { printer_.AddLogEntry(entry); }
  void AddFile(const FileReport& file) override {
    printer_.AddFile(file);
    if (byType_) byType_->AddFile(file.mask, file);
    if (byLanguage_) AddToLanguageTotals(*byLanguage_, file);
  }
  void AddFailure(const IoError& error) override {
    out_.flush();  // on a terminal the message then stands after what came before it
    PrintMessage(err_, error.path(), error.what());
    passedOver_ = true;
  }

  bool passedOver() const { return passedOver_; }

  // Adds each file also to `byType` under its type.
  void CollectByType(TotalsByKey& byType) { byType_ = &byType; }
  // Adds each file also to `byLanguage` under its language; one of no known language only to
  // the total.
  void CollectByLanguage(TotalsByKey& byLanguage) { byLanguage_ = &byLanguage; }

 private:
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
    return {false, SystemReason(e.systemError())};
  }
  if (kind == EntryKind::kFile) return {true, {}};
  if (kind != EntryKind::kDirectory) return {false, SystemReason(ENOTDIR)};
  try {
    fs.OpenDirectory(IncludeTrailingDelimiter(path));
  } catch (const IoError& e) {
    return {false, e.what()};
  }
  return {};
}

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
    PrintMessage(
        err, "",
        Grouped(summary.leftOut.withoutLanguage) + " Dateien ohne bekannte Sprache nicht gezählt");
  }
  if (summary.leftOut.generated > 0) {
    PrintMessage(err, "",
                 Grouped(summary.leftOut.generated) +
                     " erzeugte oder verkleinerte Dateien nicht gezählt (--no-generated)");
  }
  if (summary.totals.Files == 0 && !arguments.typesGiven && !arguments.byLanguage) {
    std::string masks;
    for (const std::string& type : options.fileTypes) masks += (masks.empty() ? "" : ", ") + type;
    PrintMessage(err, "",
                 "Keine Datei gefunden; gesucht wurde nach " + masks +
                     ". --by-language ohne --type zählt jede Datei mit bekannter Sprache");
  }
}

}  // namespace

int RunCountOn(const CountArguments& arguments, std::ostream& out, std::ostream& err,
               FileSystem& fs, RevisionTargets* tree) {
  RunOptions options = arguments.options;
  std::vector<CountTarget> targets;
  if (arguments.paths.empty()) {
    const std::string current = CurrentDir();
    if (current.empty()) {
      PrintMessage(err, "", "Das aktuelle Verzeichnis ist nicht erreichbar");
      return kExitUsage;
    }
    targets.push_back(CountTarget{IncludeTrailingDelimiter(current), false});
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
      PrintMessage(err, path, SystemReason(ENOTDIR));
      return kExitUsage;
    }
    targets.push_back(CountTarget{path, check.isFile});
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
  if (targets.size() > 1 || targets.front().isFile) {
    for (const CountTarget& target : targets) listed.push_back(target.path);
  }

  const std::unique_ptr<RunPrinter> printer = MakeRunPrinter(
      arguments.format, PrintScope{arguments.joinFile.has_value(), arguments.summaryOnly}, out);
  CommandSink sink(*printer, out, err);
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
    if (arguments.byLanguage ||
        (options.count.syntax && arguments.format == OutputFormat::kReport)) {
      sink.CollectByLanguage(byLanguage);
      byKey.push_back(&byLanguage);
    }
    const CountSummary summary = RunCount(fs, sink, options, targets);
    SortLanguages(byLanguage, arguments.sort);
    printer->EndCount(summary, byKey);
    out.flush();
    SayWhatWasMissed(arguments, options, summary, err);
  }
  out.flush();
  if (tree) tree->Finish(err);
  return sink.passedOver() ? kExitError : kExitOk;
}

namespace {

int Run(const CountArguments& arguments, int argc, const char* const* argv, std::ostream& out,
        std::ostream& err, FileSystem& fs) {
  if (arguments.git || !arguments.diff.empty()) {
    return RunGitCommand(arguments, argc, argv, out, err, fs);
  }
  return RunCountOn(arguments, out, err, fs, nullptr);
}

}  // namespace

void PrintCountMessage(std::ostream& err, const std::string& subject, const std::string& text) {
  err << kProgram;
  if (!subject.empty()) err << subject << ": ";
  err << ErrorBoxText(text) << '\n';
}

int RunCountCommand(int argc, const char* const* argv, std::ostream& out, std::ostream& err,
                    FileSystem& fs) {
  CountArguments arguments;
  try {
    arguments = ParseCountArguments(argc, argv);
  } catch (const UsageError& e) {
    err << kProgram << e.what() << "\n\n" << CountHelpText();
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
      case CountArguments::Action::kRun:
        return Run(arguments, argc, argv, out, err, fs);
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
    PrintMessage(err, e.path(), e.what());
  } catch (const std::ios::failure&) {
    throwOnBadWrite.Release();
    PrintMessage(err, "Standardausgabe", "Schreibfehler");
  } catch (const std::bad_alloc&) {
    throwOnBadWrite.Release();
    out.flush();
    PrintMessage(err, "", SystemReason(ENOMEM));
  } catch (const std::exception& e) {
    throwOnBadWrite.Release();
    out.flush();
    PrintMessage(err, "", std::string("Interner Fehler: ") + e.what());
  }
  return kExitError;
}

int RunCountCommand(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
  PosixFileSystem fs;
  return RunCountCommand(argc, argv, out, err, fs);
}

}  // namespace tallisk

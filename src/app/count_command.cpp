#include "app/count_command.h"

#include <cerrno>
#include <filesystem>
#include <new>
#include <string>
#include <system_error>

#include "app/count_arguments.h"
#include "app/run_printer.h"
#include "core/OrvoTools.h"
#include "core/concat_run.h"
#include "core/count_run.h"
#include "core/error_text.h"
#include "core/trailing_delimiter.h"
#include "platform/io_error.h"
#include "platform/posix_file_system.h"
#include "platform/system_reason.h"

namespace tallisk {
namespace {

constexpr char kProgram[] = "tallisk-count: ";

// Prints one message line: the program, then what it is about when known, then the text.
void PrintMessage(std::ostream& err, const std::string& subject, const std::string& text) {
  err << kProgram;
  if (!subject.empty()) err << subject << ": ";
  err << ErrorBoxText(text) << '\n';
}

// Hands the run to the printer, and reports what --keep-going passes over on `err`.
class CommandSink final : public ReportSink {
 public:
  CommandSink(RunPrinter& printer, std::ostream& out, std::ostream& err)
      : printer_(printer), out_(out), err_(err) {}

  void AddLogEntry(std::string_view entry) override { printer_.AddLogEntry(entry); }
  void AddResultRow(const ResultRow& row) override { printer_.AddResultRow(row); }
  void AddFile(const FileReport& file) override { printer_.AddFile(file); }
  void AddFailure(const IoError& error) override {
    out_.flush();  // on a terminal the message then stands after what came before it
    PrintMessage(err_, error.path(), error.what());
    passedOver_ = true;
  }

  bool passedOver() const { return passedOver_; }

 private:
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

// Why `directory` cannot be walked, or empty when it can: it must exist and be a directory,
// or a link to one.
std::string DirectoryProblem(const std::string& directory) {
  std::error_code error;
  const std::filesystem::file_status status =
      std::filesystem::status(IncludeTrailingDelimiter(directory), error);
  if (error) return SystemReason(error.value());
  if (!std::filesystem::is_directory(status)) return SystemReason(ENOTDIR);
  return {};
}

int Run(const CountArguments& arguments, std::ostream& out, std::ostream& err, FileSystem& fs) {
  RunOptions options = arguments.options;
  if (arguments.directory) {
    options.directory = *arguments.directory;
  } else {
    const std::string current = CurrentDir();
    if (current.empty()) {
      PrintMessage(err, "", "Das aktuelle Verzeichnis ist nicht erreichbar");
      return kExitUsage;
    }
    options.directory = IncludeTrailingDelimiter(current);
  }
  if (const std::string problem = DirectoryProblem(options.directory); !problem.empty()) {
    PrintMessage(err, options.directory, problem);
    return kExitUsage;
  }

  const std::unique_ptr<RunPrinter> printer = MakeRunPrinter(
      arguments.format,
      PrintScope{arguments.joinFile.has_value(), arguments.summaryOnly, arguments.byLanguage}, out);
  CommandSink sink(*printer, out, err);
  printer->Begin(options);
  if (arguments.joinFile) {
    printer->EndJoin(RunConcat(fs, sink, options, *arguments.joinFile));
  } else {
    printer->EndCount(RunCount(fs, sink, options));
  }
  out.flush();
  return sink.passedOver() ? kExitError : kExitOk;
}

}  // namespace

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
      case CountArguments::Action::kRun:
        return Run(arguments, out, err, fs);
    }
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

#include "app/count_command.h"

#include <CLI/CLI.hpp>

#include <exception>
#include <string>
#include <vector>

#include "core/OrvoTools.h"
#include "core/concat_run.h"
#include "core/count_run.h"
#include "core/error_text.h"
#include "platform/posix_file_system.h"
#include "tallisk_version.h"

namespace tallisk {
namespace {

// Prints the log as it grows; the table rows are the window's business.
class PrintingSink final : public ReportSink {
 public:
  explicit PrintingSink(std::ostream& out) : out_(out) {}
  void AddLogEntry(std::string_view entry) override {
    out_.write(entry.data(), static_cast<std::streamsize>(entry.size()));
    out_.put('\n');
  }
  void AddResultRow(const ResultRow&) override {}

 private:
  std::ostream& out_;
};

// The version as the program shows it: major and minor number.
const std::string kShownVersion =
    std::to_string(version::kVersionMajor) + "." + std::to_string(version::kVersionMinor);

int CommentKindOf(const std::string& name) {
  if (name == "/*" || name == "block") return kBlockComment;
  if (name == "//" || name == "line") return kLineComment;
  return kBraceComment;  // "{" or "brace": the only other names the parser admits
}

}  // namespace

int RunCountCommand(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
  CLI::App app{"Counts the lines, characters and comments of the matching files in a directory."};
  app.name("tallisk-count");

  std::string directory;
  std::vector<std::string> types;
  bool noRecurse = false, noBlankLines = false, noCommentLines = false;
  std::vector<std::string> comments;
  std::string searchText, joinFile;

  app.add_option("DIRECTORY", directory,
                 "the directory to walk, used as the window uses its directory field "
                 "(default: the current directory)");
  app.add_option("-t,--type", types,
                 "a file type to walk; repeatable; walked in the order given "
                 "(default: *.cpp, then *.h)")
      ->type_name("MASK")
      ->allow_extra_args(false);
  app.add_flag("--no-recurse", noRecurse, "do not descend into subdirectories");
  app.add_flag("--no-blank-lines", noBlankLines, "do not count blank lines");
  app.add_flag("--no-comment-lines", noCommentLines,
               "count a line that begins with a comment only as a comment");
  app.add_option("-c,--comment", comments,
                 "tick a comment kind: \"/*\" (or block), \"//\" (or line), \"{\" (or brace); "
                 "repeatable (default: none)")
      ->type_name("KIND")
      ->allow_extra_args(false)
      ->check(CLI::IsMember({"/*", "block", "//", "line", "{", "brace"}));
  CLI::Option* search =
      app.add_option("-s,--search", searchText, "count the lines that hold TEXT (any case of A-Z)")
          ->type_name("TEXT");
  CLI::Option* join = app.add_option("--join", joinFile,
                                     "join the files into FILE instead of counting them, and "
                                     "print the log of that")
                          ->type_name("FILE");
  app.set_version_flag("--version", kShownVersion);

  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    out << app.help();
    return kExitOk;
  } catch (const CLI::CallForVersion&) {
    out << kShownVersion << '\n';
    return kExitOk;
  } catch (const CLI::ParseError& e) {
    err << "tallisk-count: " << e.what() << "\n\n" << app.help();
    return kExitUsage;
  }

  RunOptions options;
  options.directory = app.count("DIRECTORY") ? directory : CurrentDir();
  options.fileTypes = types.empty() ? std::vector<std::string>{"*.cpp", "*.h"} : types;
  options.searchSubdirectories = !noRecurse;
  options.searchEnabled = search->count() > 0;
  options.searchText = searchText;
  options.count.countBlankLines = !noBlankLines;
  options.count.countCommentLines = !noCommentLines;
  for (const std::string& kind : comments) options.count.commentKinds[CommentKindOf(kind)] = true;

  PosixFileSystem fs;
  PrintingSink sink(out);
  try {
    if (join->count() > 0) {
      RunConcat(fs, sink, options, joinFile);
    } else {
      RunCount(fs, sink, options);
    }
  } catch (const std::exception& e) {
    out.flush();
    err << ErrorBoxText(e.what()) << '\n';
    return kExitError;
  }
  out.flush();
  if (!out) {
    err << "tallisk-count: the log could not be written\n";
    return kExitError;
  }
  return kExitOk;
}

}  // namespace tallisk

#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/run_printer.h"
#include "core/model/count_options.h"

namespace tallisk {

// What a command line of tallisk-count asks for.
struct CountArguments {
  enum class Action { kRun, kHelp, kVersion, kListLanguages, kCompleteWords };
  // The order of the table per language: as first met, or by a column (a number most first).
  enum class Sort { kFirstMet, kName, kFiles, kLines, kCode, kComments, kBlanks };
  Action action = Action::kRun;
  std::string completeWords;            // --complete-words OPTION: whose words the completion wants
  RunOptions options;                   // the directory is empty
  std::vector<std::string> paths;       // PATH... as typed; empty when none was given
  std::optional<std::string> joinFile;  // --join FILE
  OutputFormat format = OutputFormat::kReport;
  bool summaryOnly = false;
  bool byType = false;                  // --by-type
  bool byLanguage = false;              // --by-language (options.count.syntax is set with it)
  bool git = false;                     // --git: the paths lie in a repository's revision
  std::optional<std::string> revision;  // --git REVISION, without --diff
  std::vector<std::string> diff;        // --diff OLD [NEW]; empty without --diff
  bool findRenames = false;             // --find-renames
  // --by-language without -t: every file that has a language, as git lists them, hidden
  // folders too (options.count.languagesOnly, options.gitignore unless --no-gitignore).
  bool repository = false;
  bool typesGiven = false;      // -t given at least once
  Sort sort = Sort::kFirstMet;  // --sort; kCode by default in the repository mode
  // The positions in options.fileTypes and options.excludes of the -t and --exclude values
  // that hold a ",": a list where one mask is taken, if they match nothing.
  std::vector<std::size_t> typesWithComma, excludesWithComma;
  bool quiet = false;  // --quiet: no progress line, no warnings
  // The lists of files to count, in the order given: each its name ("-" for standard input)
  // and the byte that ends an entry ('\n' for --files-from, '\0' for --files0-from).
  struct FileListName {
    std::string name;
    char separator;
  };
  std::vector<FileListName> fileLists;
};

// A command line that cannot be carried out; what() is the message in the locale's language,
// without the program's name.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Reads a command line (argv[0] is the program's name, the rest its arguments). Throws
// UsageError for an unknown option, a missing or wrong value, a value given to an option that
// takes none, an empty PATH, or --by-type, --by-language, --sort, --git, --diff or
// --find-renames where it does not apply.
CountArguments ParseCountArguments(int argc, const char* const* argv);

// The text of "tallisk-count --help" in the locale's language, laid out as help2man reads it.
std::string CountHelpText();

// The version as "tallisk-count --version" prints it on its first line: "1.3".
std::string CountVersionText();

}  // namespace tallisk

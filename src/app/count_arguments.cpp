#include "app/count_arguments.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <charconv>
#include <set>
#include <string_view>
#include <vector>

#include "app/count_help.h"
#include "app/diff_states.h"
#include "app/file_filters.h"
#include "app/filter_arguments.h"
#include "app/git_diff_texts.h"
#include "app/messages.h"
#include "app/option_words.h"
#include "tallisk_version.h"

namespace tallisk {
namespace {

constexpr unsigned kMostJobs = 1024;

// The options of tallisk-count bound to the fields they fill. One table serves parsing and
// the help text (laid out by CountHelp), so the two cannot drift apart.
class CommandLine {
 public:
  CommandLine() {
    app_.name("tallisk-count");
    app_.allow_extras();  // reported below in the locale's language, not by CLI11
    app_.set_help_flag("-h,--help", Tr("display this help and exit"));
    app_.set_version_flag("--version", CountVersionText(),
                          Tr("output version information and exit"));

    path_ = app_.add_option("PATH", paths_)->type_name(Tr("PATH"));
    app_.add_option("-t,--type", types_,
                    Tr("walk one file type: the file names that MASK matches (* and ?, A to Z in "
                       "any case); repeatable, the types are walked in the order given (default: "
                       "*.cpp, then *.h)"))
        ->type_name(Tr("MASK"))
        ->allow_extra_args(false);
    app_.add_flag("--no-recurse", noRecurse_, Tr("do not descend into subdirectories"));
    app_.add_flag("--no-blank-lines", noBlankLines_, Tr("do not count blank lines"));
    app_.add_flag("--no-comment-lines", noCommentLines_,
                  Tr("count a line that begins with a comment only as a comment"));
    app_.add_option("-c,--comment", comments_,
                    Tr("recognise a comment kind: \"/*\" (or block), \"//\" (or line), \"{\" "
                       "(or brace); repeatable (default: none)"))
        ->type_name(Tr("KIND"))
        ->allow_extra_args(false);
    search_ = app_.add_option("-s,--search", searchText_,
                              Tr("count the lines that hold TEXT (A to Z in any case)"))
                  ->type_name(Tr("TEXT"))
                  ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    app_.add_option("--exclude", excludes_,
                    Tr("pass over files and folders whose names MASK matches (wildcards as for "
                       "--type); a MASK with a \"/\" is matched against the path below the "
                       "walked directory (src/gen/*, **/generated/*; * crosses no \"/\", ** "
                       "stands for any number of folders), one ending in \"/\" against folders "
                       "only; a folder passed over is not entered; repeatable"))
        ->type_name(Tr("MASK"))
        ->allow_extra_args(false);
    app_.add_option("--exclude-dir", excludeDirs_,
                    Tr("pass over the folders named in LIST (comma-separated), at any depth, "
                       "or, for one with a \"/\", the path below the walked directory "
                       "(./build is build right below it); repeatable"))
        ->type_name(Tr("LIST"))
        ->allow_extra_args(false);
    app_.add_option("--include-ext", includeExtensions_,
                    Tr("count only the files whose extension (after the last \".\", any "
                       "case) is in LIST (comma-separated: c,h,cpp); without --type, every "
                       "file name is a type then; repeatable"))
        ->type_name(Tr("LIST"))
        ->allow_extra_args(false);
    app_.add_option("--exclude-ext", excludeExtensions_,
                    Tr("pass over the files whose extension is in LIST (comma-separated, any "
                       "case); repeatable"))
        ->type_name(Tr("LIST"))
        ->allow_extra_args(false);
    app_.add_option("-l,--languages", languages_,
                    Tr("count only the files of the languages in LIST (comma-separated, names "
                       "as the language table has them, any case: Python,C++); without "
                       "--type, every file name is a type then; repeatable"))
        ->type_name(Tr("LIST"))
        ->allow_extra_args(false);
    app_.add_option("--force-lang", forcedLanguages_,
                    Tr("read the files with the extension EXT as LANGUAGE, whatever the "
                       "language table says (--force-lang inc=Pascal); repeatable"))
        ->type_name(Tr("EXT=LANGUAGE"))
        ->allow_extra_args(false);
    app_.add_option("--files-from", filesFrom_,
                    Tr("count the files listed in FILE, one path per line (\"-\": standard "
                       "input), in the order given, as one run with the options that apply to "
                       "files; repeatable"))
        ->type_name(Tr("FILE"))
        ->allow_extra_args(false);
    app_.add_option("--files0-from", files0From_,
                    Tr("as --files-from, each path ended by a NUL byte (git ls-files -z, "
                       "find -print0)"))
        ->type_name(Tr("FILE"))
        ->allow_extra_args(false);
    join_ = app_.add_option("--join", joinFile_,
                            Tr("join the matching files into FILE instead of counting them (every "
                               "line ending in CR LF there)"))
                ->type_name(Tr("FILE"))
                ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    app_.add_option("--format", format_,
                    Tr("the output: report (the window's report \"Protokoll\", the default), "
                       "csv (one record per file), json (one document), markdown (tables to "
                       "paste) or html (a page with a chart per language; implies --syntax)"))
        ->type_name(Tr("FORMAT"))
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    app_.add_flag("--syntax", syntax_,
                  Tr("judge each file's lines by the syntax of its language (known by the "
                     "file's name) as code, comment or blank, across lines (block comments, "
                     "strings); a file of no known language is counted as without it"));
    app_.add_flag("--by-language", byLanguage_,
                  Tr("after the summary, print the totals of each language (implies --syntax); "
                     "without --type count every file of a known language (naming the others "
                     "in one line only), also in folders whose names begin with \".\" but "
                     ".git, .hg and .svn, and pass over what git ignores; the table ordered by "
                     "code lines"));
    sort_ = app_.add_option("--sort", sortName_,
                            Tr("order the table per language: name, files, lines, code, "
                               "comments or blanks (numbers the largest first)"))
                ->type_name(Tr("COLUMN"))
                ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    app_.add_flag("--no-generated", noGenerated_,
                  Tr("leave out files that say they are generated (DO NOT EDIT, @generated, "
                     "Code generated by), and minified ones (implies --syntax)"));
    app_.add_flag("--no-gitignore", noGitignore_,
                  Tr("with --by-language without --type, count what git ignores too"));
    app_.add_flag("--list-languages", listLanguages_,
                  Tr("show the known languages with their extensions, file names and "
                     "interpreters and exit"));
    app_.add_flag("--summary", summary_, Tr("print only the totals"));
    // For the bash completion only, so not in the help.
    completeWords_ = app_.add_option("--complete-words", completeWordsOf_)->group("");
    app_.add_flag("--gitignore", gitignore_,
                  Tr("pass over what git ignores: the patterns of each folder's .gitignore, of "
                     ".git/info/exclude and of core.excludesFile, as gitignore(5) reads them; "
                     "an ignored folder is not entered; what git tracks always counts; --type "
                     "and --exclude apply on top"));
    app_.add_flag("--by-type", byType_,
                  Tr("after the summary, print the totals of each file type in the order of the "
                     "types (for csv together with --summary); a file that two types find "
                     "counts in both types and once in the table's total"));
    app_.add_option(
            "-j,--jobs", jobs_,
            Fill(Tr("read the files with N threads; 0 (the default): one per core; at most %1"),
                 {std::to_string(kMostJobs)}))
        ->type_name(Tr("N"))
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    git_ = app_.add_option("--git", gitRevision_, git_diff_texts::GitHelp())
               ->type_name("[REVISION]")
               ->expected(0, 1)
               ->allow_extra_args(false);
    // OLD and NEW may also come after flags (TakeDiffStates): CLI11 is not to take the next
    // word whatever it is.
    diffOption_ = app_.add_option("--diff", diff_, git_diff_texts::DiffHelp())
                      ->type_name(Tr("OLD [NEW]"))
                      ->expected(0, 2)
                      ->allow_extra_args(false);
    app_.add_flag("--find-renames", findRenames_, git_diff_texts::RenamesHelp());
    app_.add_flag("--unique", unique_,
                  Tr("count a file whose bytes equal those of a file counted before (a copy, "
                     "or a link to it) only once, and say how many were passed over"));
    app_.add_flag("-q,--quiet", quiet_,
                  Tr("show no progress line and no warnings (errors are still reported); the "
                     "progress line shows on a terminal, after a second"));
    app_.add_flag("--keep-going", keepGoing_,
                  Tr("report a file or folder that cannot be read and pass over it, instead of "
                     "ending the count"));
  }

  CountArguments Parse(int argc, const char* const* argv);
  // The options, with their names and descriptions, for the help.
  const CLI::App& app() const { return app_; }

 private:
  void RejectFlagValues(int argc, const char* const* argv) const;
  void RejectLeftovers() const;
  void TakeDiffStates(int argc, const char* const* argv);
  CountArguments Arguments() const;
  void ReadGitAndDiff(CountArguments& arguments) const;

  CLI::App app_{Tr("Counts the lines, characters and comments of the files of a directory.")};
  std::vector<std::string> paths_;
  std::vector<std::string> types_, comments_, excludes_, excludeDirs_;
  std::vector<std::string> includeExtensions_, excludeExtensions_, languages_, forcedLanguages_;
  std::vector<std::string> filesFrom_, files0From_;
  bool noRecurse_ = false, noBlankLines_ = false, noCommentLines_ = false;
  bool summary_ = false, keepGoing_ = false, byType_ = false, gitignore_ = false;
  bool syntax_ = false, byLanguage_ = false, noGenerated_ = false, noGitignore_ = false;
  bool listLanguages_ = false, quiet_ = false, unique_ = false;
  CLI::Option* completeWords_ = nullptr;
  std::string completeWordsOf_;
  std::string sortName_;
  CLI::Option* sort_ = nullptr;
  std::string searchText_, joinFile_, format_ = "report", jobs_ = "0";
  CLI::Option* search_ = nullptr;
  CLI::Option* join_ = nullptr;
  CLI::Option* git_ = nullptr;
  CLI::Option* path_ = nullptr;
  CLI::Option* diffOption_ = nullptr;
  std::vector<std::string> gitRevision_, diff_;
  bool findRenames_ = false;
};

// CLI11 reads "--no-recurse=true" and "--help=3" as the bare flag; an option that takes no
// value must refuse one. What CLI11 took as an option, rather than as a value, a path or a
// leftover, is each argument that none of those holds.
void CommandLine::RejectFlagValues(int argc, const char* const* argv) const {
  std::multiset<std::string, std::less<>> taken;  // copies: remaining() is a temporary
  for (const CLI::Option* option : app_.get_options()) {
    if (option->get_expected_max() == 0) continue;
    for (const std::string& value : option->results()) taken.insert(value);
  }
  for (const std::string& leftover : app_.remaining()) taken.insert(leftover);
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (const auto it = taken.find(arg); it != taken.end()) {
      taken.erase(it);
      continue;
    }
    const std::size_t equals = arg.find('=');
    if (!arg.starts_with("--") || equals == std::string_view::npos) continue;
    const std::string name(arg.substr(0, equals));
    const CLI::Option* option = app_.get_option_no_throw(name);
    if (option && option->get_expected_max() == 0) {
      throw UsageError(Fill(Tr("option %1 takes no value: %2"), {name, arg}));
    }
  }
}

void CommandLine::TakeDiffStates(int argc, const char* const* argv) {
  if (diffOption_->count() == 0) return;
  std::vector<ReadAs> order;
  for (const CLI::Option* option : app_.parse_order()) {
    order.push_back(option == path_         ? ReadAs::kPath
                    : option == diffOption_ ? ReadAs::kDiff
                                            : ReadAs::kOther);
  }
  tallisk::TakeDiffStates(argc, argv, order, git_->count() > 0, diff_, paths_);
}

void CommandLine::RejectLeftovers() const {
  bool afterSeparator = false;
  for (const std::string& arg : app_.remaining()) {
    if (arg == "--" && !afterSeparator) {
      afterSeparator = true;
    } else if (!afterSeparator && arg.size() > 1 && arg[0] == '-') {
      throw UsageError(Fill(Tr("unknown option: %1"), {arg}));
    } else {
      throw UsageError(Fill(Tr("extra argument: %1"), {arg}));
    }
  }
}

int CommentKindOf(const std::string& name) {
  for (const option_words::CommentKindWord& word : option_words::kCommentKinds) {
    if (word.word == name) return word.kind;
  }
  throw UsageError(Fill(
      Tr("unknown comment kind for --comment: \"%1\" (allowed are %2)"),
      {name, option_words::Listed<option_words::CommentKindWord>(option_words::kCommentKinds)}));
}

OutputFormat FormatOf(const std::string& name) {
  for (const option_words::FormatWord& word : option_words::kFormats) {
    if (word.word == name) return word.format;
  }
  throw UsageError(
      Fill(Tr("unknown format for --format: \"%1\" (allowed are %2)"),
           {name, option_words::Listed<option_words::FormatWord>(option_words::kFormats)}));
}

CountArguments::Sort SortOf(const std::string& name) {
  for (const option_words::SortWord& word : option_words::kSorts) {
    if (word.word == name) return word.sort;
  }
  throw UsageError(
      Fill(Tr("unknown column for --sort: \"%1\" (allowed are %2)"),
           {name, option_words::Listed<option_words::SortWord>(option_words::kSorts)}));
}

unsigned JobsOf(const std::string& text) {
  // Any decimal form of the number, leading zeros too; from_chars takes no sign or blank.
  unsigned long jobs = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, jobs);
  const bool valid = !text.empty() && error == std::errc() && stop == end;
  if (!valid || jobs > kMostJobs) {
    throw UsageError(Fill(Tr("--jobs takes a whole number from 0 to %1, not \"%2\""),
                          {std::to_string(kMostJobs), text}));
  }
  return static_cast<unsigned>(jobs);
}

CountArguments CommandLine::Arguments() const {
  CountArguments arguments;
  RunOptions& options = arguments.options;
  arguments.paths = paths_;
  const FileFilters filters =
      FiltersOf(includeExtensions_, excludeExtensions_, languages_, forcedLanguages_);
  filters.ApplyTo(options);
  // Files chosen by extension or language need no type: every name is one then; and a
  // comparison looks at every file unless told otherwise.
  const bool chosenByName = !filters.include.empty() || !filters.languages.empty();
  if (!types_.empty()) {
    options.fileTypes = types_;
  } else if (chosenByName || diffOption_->count() > 0) {
    options.fileTypes = {"*"};
  } else {
    options.fileTypes = {"*.cpp", "*.h"};
  }
  arguments.typesWithComma = WithComma(types_);
  arguments.quiet = quiet_;
  options.unique = unique_;
  for (const std::string& name : filesFrom_) arguments.fileLists.push_back({name, '\n'});
  for (const std::string& name : files0From_) arguments.fileLists.push_back({name, '\0'});
  for (const CountArguments::FileListName& list : arguments.fileLists) {
    if (list.name.empty())
      throw UsageError(Tr("a list of files must have a name (\"-\": standard input)"));
  }
  arguments.excludesWithComma = WithComma(excludes_);
  options.searchSubdirectories = !noRecurse_;
  options.searchEnabled = search_->count() > 0;
  options.searchText = searchText_;
  options.count.countBlankLines = !noBlankLines_;
  options.count.countCommentLines = !noCommentLines_;
  for (const std::string& kind : comments_) options.count.commentKinds[CommentKindOf(kind)] = true;
  options.count.syntax = options.count.syntax || syntax_ || byLanguage_ || noGenerated_;
  options.count.skipGenerated = noGenerated_;
  arguments.byLanguage = byLanguage_;
  arguments.typesGiven = !types_.empty();
  arguments.repository = byLanguage_ && types_.empty() && !chosenByName;
  options.excludes = ExcludesOf(excludes_, excludeDirs_);
  options.jobs = JobsOf(jobs_);
  options.keepGoing = keepGoing_;
  options.nameDeniedFolders = true;
  options.gitignore = gitignore_;
  if (arguments.repository) {
    options.fileTypes = {"*"};
    options.count.languagesOnly = true;
    options.gitignore = !noGitignore_;
    options.hiddenFolders = true;
    arguments.sort = CountArguments::Sort::kCode;
  }
  if (noGitignore_ && !arguments.repository) {
    throw UsageError("--no-gitignore gilt nur für --by-language ohne --type");
  }
  if (sort_->count() > 0) {
    arguments.sort = SortOf(sortName_);
    if (!byLanguage_ && !(options.count.syntax && format_ == "report")) {
      throw UsageError(
          "--sort ordnet die Tabelle je Sprache: nur mit --by-language oder "
          "--syntax");
    }
  }
  if (join_->count() > 0) arguments.joinFile = joinFile_;
  arguments.format = FormatOf(format_);
  // The page shows code, comment and blank lines per language.
  if (arguments.format == OutputFormat::kHtml) options.count.syntax = true;
  arguments.summaryOnly = summary_;
  arguments.byType = byType_;
  if (arguments.joinFile && (paths_.size() > 1 || !arguments.fileLists.empty())) {
    throw UsageError(Tr("--join joins the files of one directory only"));
  }
  if (unique_ && arguments.joinFile) {
    throw UsageError(Tr("--unique applies to a count only, not to --join"));
  }
  if (diffOption_->count() > 0 &&
      (arguments.format == OutputFormat::kMarkdown || arguments.format == OutputFormat::kHtml)) {
    throw UsageError(Tr("--format markdown and html print a count, not a --diff"));
  }
  if (arguments.format == OutputFormat::kHtml && arguments.joinFile) {
    throw UsageError(Tr("--format html applies to a count only, not to --join"));
  }
  if (byType_ && arguments.joinFile) {
    throw UsageError(Tr("--by-type applies to a count only, not to --join"));
  }
  if (byType_ && arguments.format == OutputFormat::kCsv && !summary_) {
    throw UsageError(Tr("--by-type needs --summary with --format csv (one table per output)"));
  }
  if (byLanguage_ && arguments.joinFile) {
    throw UsageError(Tr("--by-language applies to a count only, not to --join"));
  }
  if (byLanguage_ && arguments.format == OutputFormat::kCsv && !summary_) {
    throw UsageError(Tr("--by-language needs --summary with --format csv (one table per output)"));
  }
  if (byLanguage_ && byType_ && arguments.format == OutputFormat::kCsv) {
    throw UsageError(
        Tr("--by-type and --by-language make two tables with --format csv: only one of "
           "them (one table per output)"));
  }
  ReadGitAndDiff(arguments);
  return arguments;
}

void CommandLine::ReadGitAndDiff(CountArguments& arguments) const {
  namespace texts = git_diff_texts;
  arguments.git = git_->count() > 0;
  // CLI11 gives a bare --git as one empty value.
  if (!gitRevision_.empty() && !gitRevision_.back().empty()) {
    arguments.revision = gitRevision_.back();
  }
  arguments.diff = diff_;
  arguments.findRenames = findRenames_;
  const bool diff = diffOption_->count() > 0;
  if ((arguments.git || diff) && arguments.joinFile) throw UsageError(texts::JoinWithGit());
  if (findRenames_ && !diff) throw UsageError(texts::RenamesWithoutDiff());
  if (arguments.git && !diff && !arguments.revision) throw UsageError(texts::GitNeedsRevision());
  if (!diff) return;
  if (arguments.revision) throw UsageError(texts::GitRevisionWithDiff());
  if (diff_.empty()) throw UsageError(Fill(Tr("option %1 needs a value"), {"--diff"}));
  if (diff_.size() > 2) throw UsageError(Fill(Tr("extra argument: %1"), {diff_[2]}));
  for (const std::string& state : diff_) {
    if (state.empty()) throw UsageError(Tr("a PATH must not be empty"));
  }
  if (!arguments.git && diff_.size() < 2) throw UsageError(texts::DiffNeedsNew());
  if (!arguments.git && !paths_.empty()) throw UsageError(texts::DiffTakesNoPath());
  if (byType_) throw UsageError(texts::ByTypeWithDiff());
  if (search_->count() > 0) throw UsageError(texts::SearchWithDiff());
  arguments.options.count.syntax = true;
}

CountArguments CommandLine::Parse(int argc, const char* const* argv) {
  RejectRepeatedDiff(argc, argv);
  try {
    app_.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    RejectFlagValues(argc, argv);
    CountArguments help;
    help.action = CountArguments::Action::kHelp;
    return help;
  } catch (const CLI::CallForVersion&) {
    RejectFlagValues(argc, argv);
    CountArguments version;
    version.action = CountArguments::Action::kVersion;
    return version;
  } catch (const CLI::ArgumentMismatch& e) {
    // With the extras allowed and the last of a repeated value taken, the only mismatch left
    // is a value missing; CLI11 names the option before the colon.
    const std::string what = e.what();
    throw UsageError(Fill(Tr("option %1 needs a value"), {what.substr(0, what.find(':'))}));
  } catch (const CLI::ParseError& e) {
    // CLI11 stops at "--version=x"; everything before it was read.
    RejectFlagValues(argc, argv);
    throw UsageError(Tr("the arguments cannot be read"));
  }
  RejectFlagValues(argc, argv);
  RejectLeftovers();
  TakeDiffStates(argc, argv);
  if (completeWords_->count() > 0) {
    CountArguments words;
    words.action = CountArguments::Action::kCompleteWords;
    words.completeWords = completeWordsOf_;
    return words;
  }
  if (listLanguages_) {
    CountArguments list;
    list.action = CountArguments::Action::kListLanguages;
    return list;
  }
  if (std::any_of(paths_.begin(), paths_.end(), [](const std::string& p) { return p.empty(); })) {
    // An unset variable in tallisk-count "$SRC" must not walk the whole file system.
    throw UsageError(Tr("a PATH must not be empty"));
  }
  return Arguments();
}

}  // namespace

CountArguments ParseCountArguments(int argc, const char* const* argv) {
  // CLI11 answers --version with an exception, and the first one a static program throws
  // spends milliseconds reading its unwinding tables: the version alone is answered here.
  if (argc == 2 && std::string_view(argv[1]) == "--version") {
    CountArguments version;
    version.action = CountArguments::Action::kVersion;
    return version;
  }
  return CommandLine().Parse(argc, argv);
}

std::string CountHelpText() {
  return CountHelp(CommandLine().app());
}

std::string CountVersionText() {
  return std::to_string(version::kVersionMajor) + "." + std::to_string(version::kVersionMinor);
}

}  // namespace tallisk

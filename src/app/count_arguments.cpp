#include "app/count_arguments.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <charconv>
#include <set>
#include <string_view>
#include <vector>

#include "app/count_help.h"
#include "app/git_diff_texts.h"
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
    app_.allow_extras();  // reported below in German, not by CLI11
    app_.set_help_flag("-h,--help", "diese Hilfe zeigen und beenden");
    app_.set_version_flag("--version", CountVersionText(), "die Versionsnummer zeigen und beenden");

    app_.add_option("PATH", paths_)->type_name("PFAD");
    app_.add_option("-t,--type", types_,
                    "einen Dateityp durchsuchen: Dateinamen, auf die MUSTER passt (* und ?, "
                    "A bis Z in beliebiger Schreibung); wiederholbar, die Typen werden in der "
                    "angegebenen Reihenfolge durchsucht (Vorgabe: *.cpp, dann *.h)")
        ->type_name("MUSTER")
        ->allow_extra_args(false);
    app_.add_flag("--no-recurse", noRecurse_, "Unterverzeichnisse nicht durchsuchen");
    app_.add_flag("--no-blank-lines", noBlankLines_, "Leerzeilen nicht mitzählen");
    app_.add_flag("--no-comment-lines", noCommentLines_,
                  "eine Zeile, die mit einem Kommentar beginnt, nur als Kommentar zählen");
    app_.add_option("-c,--comment", comments_,
                    "eine Kommentarart erkennen: \"/*\" (oder block), \"//\" (oder line), "
                    "\"{\" (oder brace); wiederholbar (Vorgabe: keine)")
        ->type_name("ART")
        ->allow_extra_args(false);
    search_ = app_.add_option("-s,--search", searchText_,
                              "die Zeilen zählen, die TEXT enthalten (A bis Z in beliebiger "
                              "Schreibung)")
                  ->type_name("TEXT")
                  ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    app_.add_option("--exclude", excludes_,
                    "Dateien und Verzeichnisse überspringen, auf deren Namen MUSTER passt "
                    "(Platzhalter wie bei --type); ein MUSTER mit \"/\" gilt für den Pfad "
                    "unterhalb des durchsuchten Verzeichnisses (src/gen/*, **/generated/*; * "
                    "überschreitet kein \"/\", ** steht für beliebig viele Verzeichnisse), eines "
                    "mit \"/\" am Ende nur für Verzeichnisse; ein übersprungenes Verzeichnis "
                    "wird nicht betreten; wiederholbar")
        ->type_name("MUSTER")
        ->allow_extra_args(false);
    join_ = app_.add_option("--join", joinFile_,
                            "die passenden Dateien zu DATEI zusammenfügen, statt sie zu zählen "
                            "(jede Zeile endet dort mit CR LF)")
                ->type_name("DATEI")
                ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    app_.add_option("--format", format_,
                    "die Ausgabe: report (der Bericht des Fensters \"Protokoll\", Vorgabe), "
                    "csv (eine Zeile je Datei) oder json (ein Dokument)")
        ->type_name("FORMAT")
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    app_.add_flag("--syntax", syntax_,
                  "die Zeilen jeder Datei nach der Syntax ihrer Sprache (aus dem Dateinamen) in "
                  "Code, Kommentar und leer einteilen, über Zeilen hinweg (Blockkommentare, "
                  "Zeichenketten); eine Datei ohne bekannte Sprache wird wie sonst gezählt");
    app_.add_flag("--by-language", byLanguage_,
                  "nach der Gesamtsumme eine Summe je Sprache ausgeben (schließt --syntax ein)");
    app_.add_flag("--summary", summary_, "nur die Summen ausgeben");
    app_.add_flag("--gitignore", gitignore_,
                  "überspringen, was git übergeht: die Muster der .gitignore-Dateien jedes "
                  "Verzeichnisses, aus .git/info/exclude und aus core.excludesFile, nach "
                  "gitignore(5); ein übergangenes Verzeichnis wird nicht betreten; was git "
                  "verfolgt, zählt immer; --type und --exclude gelten zusätzlich");
    app_.add_flag("--by-type", byType_,
                  "nach der Zusammenfassung die Summen je Dateityp ausgeben, in der Reihenfolge "
                  "der Typen (bei csv zusammen mit --summary); eine Datei, die zwei Typen "
                  "finden, zählt in beiden Typen mit, in der Gesamtsumme der Tabelle einmal");
    app_.add_option("-j,--jobs", jobs_,
                    "N Threads lesen die Dateien; 0 (Vorgabe): einer je Prozessorkern, "
                    "höchstens " +
                        std::to_string(kMostJobs))
        ->type_name("N")
        ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    git_ = app_.add_option("--git", gitRevision_, git_diff_texts::kGitHelp)
               ->type_name("[REVISION]")
               ->expected(0, 1)
               ->allow_extra_args(false);
    app_.add_option("--diff", diff_, git_diff_texts::kDiffHelp)
        ->type_name("ALT [NEU]")
        ->expected(1, 2)
        ->allow_extra_args(false);
    app_.add_flag("--find-renames", findRenames_, git_diff_texts::kRenamesHelp);
    app_.add_flag("--keep-going", keepGoing_,
                  "eine Datei oder ein Verzeichnis, das nicht gelesen werden kann, melden und "
                  "überspringen, statt die Zählung abzubrechen");
  }

  CountArguments Parse(int argc, const char* const* argv);
  // The options, with their names and descriptions, for the help.
  const CLI::App& app() const { return app_; }

 private:
  void RejectFlagValues(int argc, const char* const* argv) const;
  void RejectLeftovers() const;
  CountArguments Arguments() const;
  void ReadGitAndDiff(CountArguments& arguments) const;

  CLI::App app_{"Zählt die Zeilen, Zeichen und Kommentare der Dateien eines Verzeichnisses."};
  std::vector<std::string> paths_;
  std::vector<std::string> types_, comments_, excludes_;
  bool noRecurse_ = false, noBlankLines_ = false, noCommentLines_ = false;
  bool summary_ = false, keepGoing_ = false, byType_ = false, gitignore_ = false;
  bool syntax_ = false, byLanguage_ = false;
  std::string searchText_, joinFile_, format_ = "report", jobs_ = "0";
  CLI::Option* search_ = nullptr;
  CLI::Option* join_ = nullptr;
  CLI::Option* git_ = nullptr;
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
      throw UsageError("Die Option " + name + " nimmt keinen Wert an: " + std::string(arg));
    }
  }
}

void CommandLine::RejectLeftovers() const {
  bool afterSeparator = false;
  for (const std::string& arg : app_.remaining()) {
    if (arg == "--" && !afterSeparator) {
      afterSeparator = true;
    } else if (!afterSeparator && arg.size() > 1 && arg[0] == '-') {
      throw UsageError("Unbekannte Option: " + arg);
    } else {
      throw UsageError("Überzähliges Argument: " + arg);
    }
  }
}

int CommentKindOf(const std::string& name) {
  if (name == "/*" || name == "block") return kBlockComment;
  if (name == "//" || name == "line") return kLineComment;
  if (name == "{" || name == "brace") return kBraceComment;
  throw UsageError("Unbekannte Kommentarart für --comment: \"" + name +
                   "\" (erlaubt sind /*, block, //, line, { und brace)");
}

OutputFormat FormatOf(const std::string& name) {
  if (name == "report") return OutputFormat::kReport;
  if (name == "csv") return OutputFormat::kCsv;
  if (name == "json") return OutputFormat::kJson;
  throw UsageError("Unbekanntes Format für --format: \"" + name +
                   "\" (erlaubt sind report, csv und json)");
}

unsigned JobsOf(const std::string& text) {
  // Any decimal form of the number, leading zeros too; from_chars takes no sign or blank.
  unsigned long jobs = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, jobs);
  const bool valid = !text.empty() && error == std::errc() && stop == end;
  if (!valid || jobs > kMostJobs) {
    throw UsageError("--jobs verlangt eine ganze Zahl von 0 bis " + std::to_string(kMostJobs) +
                     ", nicht \"" + text + "\"");
  }
  return static_cast<unsigned>(jobs);
}

CountArguments CommandLine::Arguments() const {
  CountArguments arguments;
  RunOptions& options = arguments.options;
  arguments.paths = paths_;
  // A comparison looks at every file unless told otherwise.
  const std::vector<std::string> defaultTypes =
      diff_.empty() ? std::vector<std::string>{"*.cpp", "*.h"} : std::vector<std::string>{"*"};
  options.fileTypes = types_.empty() ? defaultTypes : types_;
  options.searchSubdirectories = !noRecurse_;
  options.searchEnabled = search_->count() > 0;
  options.searchText = searchText_;
  options.count.countBlankLines = !noBlankLines_;
  options.count.countCommentLines = !noCommentLines_;
  for (const std::string& kind : comments_) options.count.commentKinds[CommentKindOf(kind)] = true;
  options.count.syntax = syntax_ || byLanguage_;
  arguments.byLanguage = byLanguage_;
  options.excludes = excludes_;
  options.jobs = JobsOf(jobs_);
  options.keepGoing = keepGoing_;
  options.nameDeniedFolders = true;
  options.gitignore = gitignore_;
  if (join_->count() > 0) arguments.joinFile = joinFile_;
  arguments.format = FormatOf(format_);
  arguments.summaryOnly = summary_;
  arguments.byType = byType_;
  if (arguments.joinFile && paths_.size() > 1) {
    throw UsageError("--join fügt die Dateien eines einzigen VERZEICHNISSES zusammen");
  }
  if (byType_ && arguments.joinFile) {
    throw UsageError("--by-type gilt nur für eine Zählung, nicht für --join");
  }
  if (byType_ && arguments.format == OutputFormat::kCsv && !summary_) {
    throw UsageError(
        "--by-type verlangt bei --format csv auch --summary (eine Tabelle je Ausgabe)");
  }
  if (byLanguage_ && arguments.joinFile) {
    throw UsageError("--by-language gilt nur für eine Zählung, nicht für --join");
  }
  if (byLanguage_ && arguments.format == OutputFormat::kCsv && !summary_) {
    throw UsageError(
        "--by-language verlangt bei --format csv auch --summary (eine Tabelle je Ausgabe)");
  }
  if (byLanguage_ && byType_ && arguments.format == OutputFormat::kCsv) {
    throw UsageError(
        "--by-type und --by-language geben bei --format csv zwei Tabellen: nur eine "
        "von beiden (eine Tabelle je Ausgabe)");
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
  const bool diff = !diff_.empty();
  if ((arguments.git || diff) && arguments.joinFile) throw UsageError(texts::kJoinWithGit);
  if (findRenames_ && !diff) throw UsageError(texts::kRenamesWithoutDiff);
  if (arguments.git && !diff && !arguments.revision) throw UsageError(texts::kGitNeedsRevision);
  if (!diff) return;
  if (arguments.revision) throw UsageError(texts::kGitRevisionWithDiff);
  if (diff_.size() > 2) throw UsageError("Überzähliges Argument: " + diff_[2]);
  for (const std::string& state : diff_) {
    if (state.empty()) throw UsageError("Ein PFAD darf nicht leer sein");
  }
  if (!arguments.git && diff_.size() < 2) throw UsageError(texts::kDiffNeedsNew);
  if (!arguments.git && !paths_.empty()) throw UsageError(texts::kDiffTakesNoPath);
  if (byType_) throw UsageError(texts::kByTypeWithDiff);
  if (search_->count() > 0) throw UsageError(texts::kSearchWithDiff);
  arguments.options.count.syntax = true;
}

CountArguments CommandLine::Parse(int argc, const char* const* argv) {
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
    throw UsageError("Die Option " + what.substr(0, what.find(':')) + " verlangt einen Wert");
  } catch (const CLI::ParseError& e) {
    // CLI11 stops at "--version=x"; everything before it was read.
    RejectFlagValues(argc, argv);
    throw UsageError("Die Argumente können nicht gelesen werden");
  }
  RejectFlagValues(argc, argv);
  RejectLeftovers();
  if (std::any_of(paths_.begin(), paths_.end(), [](const std::string& p) { return p.empty(); })) {
    // An unset variable in tallisk-count "$SRC" must not walk the whole file system.
    throw UsageError("Ein PFAD darf nicht leer sein");
  }
  return Arguments();
}

}  // namespace

CountArguments ParseCountArguments(int argc, const char* const* argv) {
  return CommandLine().Parse(argc, argv);
}

std::string CountHelpText() {
  return CountHelp(CommandLine().app());
}

std::string CountVersionText() {
  return std::to_string(version::kVersionMajor) + "." + std::to_string(version::kVersionMinor);
}

}  // namespace tallisk

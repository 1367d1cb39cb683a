#include "app/count_arguments.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <charconv>
#include <iterator>
#include <set>
#include <string_view>
#include <vector>

#include "tallisk_version.h"

namespace tallisk {
namespace {

constexpr unsigned kMostJobs = 1024;

// The options of tallisk-count bound to the fields they fill. One table serves parsing and
// the help text, so the two cannot drift apart.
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
                  "gitignore(5); ein übergangenes Verzeichnis wird nicht betreten; --type und "
                  "--exclude gelten zusätzlich");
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
    app_.add_flag("--keep-going", keepGoing_,
                  "eine Datei oder ein Verzeichnis, das nicht gelesen werden kann, melden und "
                  "überspringen, statt die Zählung abzubrechen");
  }

  CountArguments Parse(int argc, const char* const* argv);
  std::string Help() const;

 private:
  void RejectFlagValues(int argc, const char* const* argv) const;
  void RejectLeftovers() const;
  CountArguments Arguments() const;

  CLI::App app_{"Zählt die Zeilen, Zeichen und Kommentare der Dateien eines Verzeichnisses."};
  std::vector<std::string> paths_;
  std::vector<std::string> types_, comments_, excludes_;
  bool noRecurse_ = false, noBlankLines_ = false, noCommentLines_ = false;
  bool summary_ = false, keepGoing_ = false, byType_ = false, gitignore_ = false;
  bool syntax_ = false, byLanguage_ = false;
  std::string searchText_, joinFile_, format_ = "report", jobs_ = "0";
  CLI::Option* search_ = nullptr;
  CLI::Option* join_ = nullptr;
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
  options.fileTypes = types_.empty() ? std::vector<std::string>{"*.cpp", "*.h"} : types_;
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
  return arguments;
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

// Display width of UTF-8 text: its code points.
std::size_t Width(std::string_view text) {
  std::size_t width = 0;
  for (const char c : text) width += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return width;
}

// Appends `text` broken at blanks into lines of at most 79 columns, the first continuing a
// line that is `column` wide, the others indented to `column`.
void AppendWrapped(std::string& help, std::string_view text, std::size_t column) {
  constexpr std::size_t kLineWidth = 79;
  std::size_t used = column;
  bool lineStart = true;
  while (!text.empty()) {
    const std::size_t blank = text.find(' ');
    const std::string_view word = text.substr(0, blank);
    text = blank == std::string_view::npos ? std::string_view() : text.substr(blank + 1);
    if (!lineStart && used + 1 + Width(word) > kLineWidth) {
      help += '\n';
      help.append(column, ' ');
      used = column;
      lineStart = true;
    }
    if (!lineStart) {
      help += ' ';
      ++used;
    }
    help += word;
    used += Width(word);
    lineStart = false;
  }
  help += '\n';
}

std::string OptionNames(const CLI::Option& option) {
  std::string names = "  ";
  names += option.get_snames().empty() ? "    " : "-" + option.get_snames().front() + ", ";
  names += "--" + option.get_lnames().front();
  if (option.get_expected_max() > 0) names += " " + option.get_type_name();
  return names;
}

std::string CommandLine::Help() const {
  std::string help =
      "Aufruf: tallisk-count [OPTIONEN] [PFAD...]\n"
      "Zählt die Zeilen, Zeichen und Kommentare der Dateien eines Verzeichnisses,\n"
      "deren Namen zu einem Dateityp passen, und gibt den Bericht des Fensters\n"
      "\"Protokoll\", CSV oder JSON aus.\n"
      "\n"
      "Jeder PFAD wird so durchsucht, wie er angegeben ist, einer nach dem anderen,\n"
      "mit einer Zusammenfassung über alle; ohne PFAD das aktuelle Verzeichnis. Eine\n"
      "Datei als PFAD wird einmal gezählt, auf welchen Dateityp sie auch passt (ihr\n"
      "Typ ist in CSV und JSON leer).\n"
      "\n"
      "Optionen:\n";
  // CLI11 lists the help and version flags first; they read better last.
  const CLI::Option* const last[] = {app_.get_help_ptr(), app_.get_version_ptr()};
  std::vector<const CLI::Option*> options = app_.get_options([&](const CLI::Option* option) {
    return !option->get_positional() && option != last[0] && option != last[1];
  });
  options.insert(options.end(), std::begin(last), std::end(last));
  std::size_t column = 0;
  for (const CLI::Option* option : options) column = std::max(column, OptionNames(*option).size());
  column += 2;
  for (const CLI::Option* option : options) {
    std::string names = OptionNames(*option);
    names.resize(column, ' ');
    help += names;
    AppendWrapped(help, option->get_description(), column);
  }
  help +=
      "\n"
      "Formate:\n"
      "  report  der Bericht, ein Eintrag je Zeile, wie ihn das Fenster zeigt\n"
      "  csv     RFC 4180 mit dem Zeilenende LF: die Kopfzeile\n"
      "          type,path,lines,chars,bytes,comments,hits,blanks, dann eine Zeile je\n"
      "          Datei; blanks zählt die Leerzeilen, auch mit --no-blank-lines; mit\n"
      "          --syntax danach language,code (leer ohne bekannte Sprache)\n"
      "  json    ein Dokument {\"directory\", \"types\", \"files\": [...], \"totals\"}\n"
      "          (bei mehreren PFADen oder einer Datei \"paths\": [...] statt\n"
      "          \"directory\"); ein Name, der kein gültiges UTF-8 ist, steht dort als\n"
      "          {\"bytes\": \"<Base64>\"}\n"
      "\n"
      "Exit-Status:\n"
      "  0  die Zählung oder das Zusammenfügen ist vollständig\n"
      "  1  ein Ein-/Ausgabefehler hat den Lauf beendet, --keep-going hat etwas\n"
      "     übersprungen, oder ein Verzeichnis durfte nicht betreten werden\n"
      "  2  falsche Argumente, oder ein PFAD ist leer, weder Verzeichnis noch Datei,\n"
      "     oder darf nicht betreten werden\n"
      "\n"
      "Beispiele:\n"
      "  tallisk-count -t '*.cpp' -c line -s class ~/src/projekt\n"
      "                      C++-Dateien zählen, //-Kommentare erkennen, \"class\" suchen\n"
      "  tallisk-count --format csv --exclude build > zeilen.csv\n"
      "                      eine Zeile je Datei, ohne die Verzeichnisse namens build\n"
      "  tallisk-count --format json --summary -t '*.py' ~/src\n"
      "                      nur die Summen der Python-Dateien, als JSON\n"
      "  tallisk-count --by-type -t '*.cpp' -t '*.h' src include main.cpp\n"
      "                      zwei Verzeichnisse und eine Datei, Summen je Dateityp\n"
      "  tallisk-count --gitignore --format csv .\n"
      "                      eine Zeile je Datei, die git nicht übergeht\n"
      "  tallisk-count --exclude 'src/gen/*' --exclude '**/generated/*' .\n"
      "                      ohne src/gen und jedes Verzeichnis namens generated\n"
      "  tallisk-count --by-language --summary -t '*.c' -t '*.h' -t '*.py' src\n"
      "                      Code-, Kommentar- und Leerzeilen je Sprache\n";
  return help;
}

}  // namespace

CountArguments ParseCountArguments(int argc, const char* const* argv) {
  return CommandLine().Parse(argc, argv);
}

std::string CountHelpText() {
  return CommandLine().Help();
}

std::string CountVersionText() {
  return std::to_string(version::kVersionMajor) + "." + std::to_string(version::kVersionMinor);
}

}  // namespace tallisk

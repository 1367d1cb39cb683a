/*
 * Builds the help text as one string: fixed translated blocks around an option list read from the
 * CLI11 app itself, so names and descriptions come from where the options are registered.
 * CountHelp goes over that list twice. The first pass measures what OptionNames returns to find
 * one column for the descriptions; the second pads the names to that column and has AppendWrapped
 * set the description beside them. Nothing is printed here and no state is kept between calls.
 */
#include "app/count_help.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <iterator>
#include <string_view>
#include <vector>

#include "app/messages.h"

namespace tallisk {
namespace {

// Display width of UTF-8 text: its code points.
std::size_t Width(std::string_view text) {
  std::size_t width = 0;
  // A UTF-8 continuation byte has the form 10xxxxxx, so the mask leaves 0x80; any other byte
  // starts a code point and adds one. "ü" is C3 BC: C3 masks to C0 and counts, BC masks to 80 and
  // does not, giving width 1.
  for (const char c : text) width += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return width;
}

// Appends `text` broken at blanks into lines of at most 79 columns, the first continuing a
// line that is `column` wide, the others indented to `column`.
void AppendWrapped(std::string& help, std::string_view text, std::size_t column) {
  constexpr std::size_t kLineWidth = 79;
  std::size_t used = column;
  // The first word of a line gets no blank before it and is never wrapped, so a word wider than
  // the room left overflows its line instead of leaving an empty one.
  bool lineStart = true;
  while (!text.empty()) {
    const std::size_t blank = text.find(' ');
    const std::string_view word = text.substr(0, blank);
    // Without the npos case, npos + 1 would wrap to 0 and the last word would come back forever.
    // Only one blank is dropped: a second one in a row yields an empty word, which keeps the
    // double blank in the output.
    text = blank == std::string_view::npos ? std::string_view() : text.substr(blank + 1);
    // The 1 is the blank before the word. With 70 columns used, a word of 8 ends at 79 and stays;
    // one of 9 would end at 80 and goes to the next line.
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
  // Runs for an empty description too, so the option's names still end their line.
  help += '\n';
}

// Gives the left column of one option, with only its first short and first long name. Four blanks
// stand in for a missing short name, as wide as "-t, ", so the long names line up. The option must
// have a long name, since front() needs a non-empty list.
std::string OptionNames(const CLI::Option& option) {
  std::string names = "  ";
  names += option.get_snames().empty() ? "    " : "-" + option.get_snames().front() + ", ";
  names += "--" + option.get_lnames().front();
  // An option that takes no value, such as a flag, shows no value name; one whose value is
  // optional does, as the maximum is tested.
  if (option.get_expected_max() > 0) names += " " + option.get_type_name();
  return names;
}

}  // namespace

// `app` must have both its help and its version flag set, because both pointers are dereferenced
// below.
std::string CountHelp(const CLI::App& app) {
  std::string help =
      Tr("Usage: tallisk-count [OPTION]... [PATH]...\n"
         "Counts the lines, characters and comments of the files of a directory whose\n"
         "names match a file type, and prints the report of the window's \"Protokoll\"\n"
         "page, CSV or JSON.\n");
  help += '\n';
  help +=
      Tr("Each PATH is walked as given, one after the other, with one summary over\n"
         "all; without a PATH the current directory. A file as PATH is counted once,\n"
         "whichever file type it matches (its type is empty in CSV and JSON).\n");
  help += '\n';
  help += Tr("Options:\n");
  // CLI11 lists the help and version flags first; they read better last. An option of no
  // group is for other programs (the completion), not for people.
  const CLI::Option* const last[] = {app.get_help_ptr(), app.get_version_ptr()};
  // Positionals are left out because the text above already explains PATH. Help and version are
  // filtered here so that appending them below does not list them twice.
  std::vector<const CLI::Option*> options = app.get_options([&](const CLI::Option* option) {
    return !option->get_positional() && !option->get_group().empty() && option != last[0] &&
           option != last[1];
  });
  options.insert(options.end(), std::begin(last), std::end(last));
  // The longest names plus two blanks set the column: with a longest of 30 it is 32, and names of
  // 17 get 15 blanks. Names are measured in bytes while AppendWrapped counts code points, so the
  // alignment relies on ASCII names.
  std::size_t column = 0;
  for (const CLI::Option* option : options) column = std::max(column, OptionNames(*option).size());
  column += 2;
  for (const CLI::Option* option : options) {
    std::string names = OptionNames(*option);
    // Only ever pads, since the column is at least two wider than the longest names.
    names.resize(column, ' ');
    help += names;
    AppendWrapped(help, option->get_description(), column);
  }
  help += '\n';
  // The csv columns are spelled out by hand here, while CsvPrinter takes them from field tables; a
  // change to those columns must be repeated in this text.
  help +=
      Tr("Formats:\n"
         "  report  the report, one entry per line, as the window shows it (German)\n"
         "  csv     RFC 4180 with LF line ends: the header\n"
         "          type,path,lines,chars,bytes,comments,hits,blanks, then one record per\n"
         "          file; blanks counts the blank lines, also with --no-blank-lines; with\n"
         "          --syntax then language,code (empty for no known language),generated\n"
         "  json    one document {\"directory\", \"types\", \"files\": [...], \"totals\"}\n"
         "          (with several PATHs or a file \"paths\": [...] in place of\n"
         "          \"directory\"); a name that is not valid UTF-8 stands there as\n"
         "          {\"bytes\": \"<Base64>\"}\n"
         "  markdown  GitHub-flavoured Markdown tables with the csv's columns: one row\n"
         "          per file and the totals, or with --summary the totals (per type or\n"
         "          language with --by-type, --by-language)\n"
         "  html    one page, nothing fetched: the totals per language, a bar chart of\n"
         "          code, comment and blank lines, and a row per file\n");
  help += '\n';
  // Restates the ExitStatus values of count_command.h in words, so the two must change together.
  help +=
      Tr("Exit status:\n"
         "  0  the count or the join is complete\n"
         "  1  an input/output error ended the run, --keep-going passed over something,\n"
         "     or a folder could not be entered\n"
         "  2  wrong arguments, or a PATH is empty, neither a directory nor a file, or\n"
         "     cannot be entered; with --git: no repository, an unknown revision or a\n"
         "     missing object\n");
  help += '\n';
  // Nothing checks these calls against `app`: a renamed option must be changed here by hand. The
  // masks are quoted so that the shell does not expand them.
  help +=
      Tr("Examples:\n"
         "  tallisk-count -t '*.cpp' -c line -s class ~/src/project\n"
         "                      count C++ files, recognise // comments, search \"class\"\n"
         "  tallisk-count --format csv --exclude build > lines.csv\n"
         "                      one record per file, without the folders named build\n"
         "  tallisk-count --format json --summary -t '*.py' ~/src\n"
         "                      only the totals of the Python files, as JSON\n"
         "  tallisk-count --by-type -t '*.cpp' -t '*.h' src include main.cpp\n"
         "                      two directories and a file, totals per file type\n"
         "  tallisk-count --gitignore --format csv .\n"
         "                      one record per file that git does not ignore\n"
         "  tallisk-count --exclude 'src/gen/*' --exclude '**/generated/*' .\n"
         "                      without src/gen and every folder named generated\n"
         "  tallisk-count --by-language --summary -t '*.c' -t '*.h' -t '*.py' src\n"
         "                      code, comment and blank lines per language\n"
         "  tallisk-count --git v1.2 --summary --by-language .\n"
         "                      count the revision v1.2 without checking it out\n"
         "  tallisk-count --git --diff v1.2 v1.3\n"
         "                      what changed from v1.2 to v1.3, per language\n"
         "  tallisk-count --diff old new\n"
         "                      compare two directories\n"
         "  tallisk-count --by-language\n"
         "                      every file of a known language that git does not ignore,\n"
         "                      totals per language ordered by code lines\n"
         "  tallisk-count --include-ext c,h --exclude-dir build,vendor .\n"
         "                      C sources and headers, without build and vendor\n"
         "  tallisk-count -l Python,C++ --format markdown --summary --by-language .\n"
         "                      a table of two languages to paste into a pull request\n"
         "  tallisk-count --format html -l C++ src > report.html\n"
         "                      a page with a chart to open in a browser\n");
  return help;
}

}  // namespace tallisk

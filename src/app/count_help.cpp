#include "app/count_help.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <iterator>
#include <string_view>
#include <vector>

namespace tallisk {
namespace {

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

}  // namespace

std::string CountHelp(const CLI::App& app) {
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
  const CLI::Option* const last[] = {app.get_help_ptr(), app.get_version_ptr()};
  std::vector<const CLI::Option*> options = app.get_options([&](const CLI::Option* option) {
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
      "          --syntax danach language,code (leer ohne bekannte Sprache),generated\n"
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
      "     oder darf nicht betreten werden; mit --git: kein Repository, eine\n"
      "     unbekannte Revision oder ein fehlendes Objekt\n"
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
      "                      Code-, Kommentar- und Leerzeilen je Sprache\n"
      "  tallisk-count --git v1.2 --summary --by-language .\n"
      "                      die Revision v1.2 zählen, ohne sie auszuchecken\n"
      "  tallisk-count --git --diff v1.2 v1.3\n"
      "                      was sich von v1.2 zu v1.3 geändert hat, je Sprache\n"
      "  tallisk-count --diff alt neu\n"
      "                      zwei Verzeichnisse vergleichen\n"
      "  tallisk-count --by-language\n"
      "                      jede Datei mit bekannter Sprache, die git nicht übergeht,\n"
      "                      Summen je Sprache nach Codezeilen geordnet\n";
  return help;
}

}  // namespace tallisk

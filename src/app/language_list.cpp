/*
 * Builds a tab-separated table with one line per distinct language name. LanguageListText first
 * gathers the entries of Languages() into a sorted map, where entries of the same name share a
 * row, and writes the text only once all are merged.
 */
#include "app/language_list.h"

#include <algorithm>
#include <map>
#include <vector>

#include "core/syntax/language.h"
#include "platform/ascii_case.h"

namespace tallisk {
namespace {

struct Row {
  std::string name;
  std::vector<std::string> extensions, fileNames, interpreters;
};

void AddAll(std::vector<std::string>& to, std::span<const std::string_view> items,
            std::string_view before = "") {
  for (std::string_view item : items) {
    std::string text = std::string(before) + std::string(item);
    // Entries that share a row may repeat an item; it stays where it was first added.
    if (std::find(to.begin(), to.end(), text) == to.end()) to.push_back(std::move(text));
  }
}

void AppendList(std::string& text, const std::vector<std::string>& items) {
  text += '\t';
  if (items.empty()) text += '-';
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) text += ' ';
    text += items[i];
  }
}

std::string Folded(std::string_view text) {
  std::string folded(text);
  for (char& c : folded) c = AsciiLower(c);
  return folded;
}

}  // namespace

std::string LanguageListText() {
  // Keyed by the folded name, so that the lines come A to Z in any case.
  std::map<std::string, Row> rows;
  for (const Language& language : Languages()) {
    // The exact name after the '\0' keeps names apart that differ only in case. The '\0' sorts
    // below any other character, so "c\0C" comes before "c++\0C++"; joined directly, "c++C++"
    // would come before "cC".
    Row& row = rows[Folded(language.name) + '\0' + std::string(language.name)];
    row.name = language.name;
    AddAll(row.extensions, language.extensionsExactCase, ".");
    AddAll(row.extensions, language.extensions, ".");
    AddAll(row.fileNames, language.fileNames);
    AddAll(row.interpreters, language.interpreters);
  }
  std::string text = "Sprache\tEndungen\tDateinamen\tInterpreter\n";
  for (const auto& [key, row] : rows) {
    text += row.name;
    AppendList(text, row.extensions);
    AppendList(text, row.fileNames);
    AppendList(text, row.interpreters);
    text += '\n';
  }
  return text;
}

}  // namespace tallisk

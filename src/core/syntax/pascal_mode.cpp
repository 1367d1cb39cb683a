// Pascal's {$mode ...} directive, which says whether comments nest from there on.
#include <string>
#include <string_view>

#include "core/syntax/syntax_counter.h"
#include "platform/ascii_case.h"

namespace tallisk {

// Reads a directive's text after its opening: "mode objfpc" and the like, in any case. The
// text is followed by a zeroed byte at the latest, which ends the reading.
void SyntaxCounter::ReadMode(const char* text) {
  for (const char c : std::string_view("mode")) {
    if (AsciiLower(*text++) != c) return;
  }
  if (*text != ' ' && *text != '\t') return;
  while (*text == ' ' || *text == '\t') ++text;
  std::string word;
  while (word.size() < 16 &&
         ((AsciiLower(*text) >= 'a' && AsciiLower(*text) <= 'z') || *text == '_')) {
    word += AsciiLower(*text++);
  }
  modeNests_ = word == "fpc" || word == "objfpc";
}

}  // namespace tallisk

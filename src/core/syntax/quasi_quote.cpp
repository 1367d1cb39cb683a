// Haskell's quasi-quotes [name| ... |], which GHC reads where the file enables QuasiQuotes: there
// "[x|" always opens one (a list comprehension needs a blank before its "|").
#include <cstring>

#include "core/syntax/lexing.h"
#include "core/syntax/syntax_counter.h"

namespace tallisk {

using namespace lexing;

namespace {

bool IsQuoterByte(char c) {
  return IsWord(c) || c == '\'' || c == '.';
}

}  // namespace

// Reads a directive's text after "{-#": a LANGUAGE pragma that names QuasiQuotes (or
// NoQuasiQuotes) turns them on (or off). Reads up to its line's end or a zeroed byte.
void SyntaxCounter::ReadPragma(const char* text) {
  const char* end = text;
  while (*end != 0 && *end != '\n') ++end;
  const std::string_view line(text, static_cast<std::size_t>(end - text));
  if (line.find("LANGUAGE") == std::string_view::npos) return;
  for (std::size_t at = line.find("QuasiQuotes"); at != std::string_view::npos;
       at = line.find("QuasiQuotes", at + 1)) {
    const bool no = at >= 2 && line.substr(at - 2, 2) == "No";
    const char after = at + 11 < line.size() ? line[at + 11] : ' ';
    if (!IsWord(after) && (no || at == 0 || !IsWord(line[at - 1]))) quasiQuotes_ = !no;
  }
}

// "[", a quoter's name (qualified names too), "|": the literal runs to "|]".
std::size_t SyntaxCounter::MatchQuasiQuote(const char* data, std::size_t q) {
  if (!quasiQuotes_ || data[q] != '[') return 0;
  const char first = data[q + 1];
  if (!((first >= 'a' && first <= 'z') || first == '_' || (first >= 'A' && first <= 'Z'))) {
    return 0;
  }
  std::size_t at = q + 1;
  while (at < q + kLookahead && IsQuoterByte(data[at])) ++at;
  if (data[at] != '|') return 0;
  close_.assign("|]");
  return at + 1 - q;
}

}  // namespace tallisk

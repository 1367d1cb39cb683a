// Literals without escapes whose closing the opening spells out: C++'s R"d(...)d", Rust's
// r#"..."#, C#'s """...""" of three quotes or more; and character constants.
#include "core/syntax/lexing.h"
#include "core/syntax/syntax_counter.h"

namespace tallisk {

using namespace lexing;

std::size_t lexing::ShortChar(const char* at) {
  if (at[0] != '\'') return 0;
  if (at[1] == '\\') {
    // An escape's line end ends the line, not the constant.
    if (IsLineEnd(at[2])) return 0;
    for (std::size_t i = 3; i < 14; ++i) {
      if (at[i] == '\'') return i + 1;
      if (IsLineEnd(at[i])) return 0;
    }
    return 0;
  }
  const auto lead = static_cast<unsigned char>(at[1]);
  if (lead == '\'' || IsLineEnd(at[1])) return 0;
  const std::size_t bytes = lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
  // A character's later bytes are 0x80 to 0xBF: never a line end.
  for (std::size_t i = 2; i <= bytes; ++i) {
    if ((static_cast<unsigned char>(at[i]) & 0xC0) != 0x80) return 0;
  }
  return at[1 + bytes] == '\'' ? bytes + 2 : 0;
}

// At the quote after a prefix "R": R"d( with d up to 16 bytes, none of them a blank, a
// parenthesis, a backslash or a quote.
std::size_t SyntaxCounter::MatchCppRaw(const char* data, std::size_t q) {
  std::size_t end = q + 1;
  while (end - q - 1 <= 16 && static_cast<unsigned char>(data[end]) > 32 &&
         std::string_view("()\\\"").find(data[end]) == std::string_view::npos) {
    ++end;
  }
  if (data[end] != '(' || end - q - 1 > 16) return 0;
  close_.assign(")").append(data + q + 1, end - q - 1).push_back('"');
  return end + 1 - q;
}

// At a quote after "r" and up to 8 "#", not part of a name (b and c prefixes allowed).
std::size_t SyntaxCounter::MatchRustRaw(const char* data, std::size_t q) {
  if (data[q] != '"') return 0;
  std::size_t hashes = 0;
  while (hashes < 8 && Before(data, q, hashes + 1) == '#') ++hashes;
  if (Before(data, q, hashes + 1) != 'r') return 0;
  const char before = Before(data, q, hashes + 2);
  if (IsWord(before) && ((before != 'b' && before != 'c') || IsWord(Before(data, q, hashes + 3)))) {
    return 0;
  }
  close_.assign("\"").append(hashes, '#');
  return 1;
}

// Three or more of `open`'s byte (up to 40); the literal closes at as many.
std::size_t SyntaxCounter::MatchQuoteRun(const char* data, std::size_t q,
                                         const StringLiteral& literal) {
  const char quote = literal.open[0];
  // Up to kLookahead of them, so that the close can be compared where the judge stands.
  std::size_t run = 0;
  while (run < kLookahead && q + run < size_ && data[q + run] == quote) ++run;
  if (q + run >= size_ && !last_) return Wait(q, kLookahead);
  if (run < 3) return 0;
  close_.assign(run, quote);
  return run;
}

}  // namespace tallisk

// Perl's quote-like operators, whose delimiters the program chooses.
#include "core/syntax/lexing.h"
#include "core/syntax/syntax_counter.h"

namespace tallisk {

using namespace lexing;

// "q", "qq", "qw", "qr", "m", "s", "tr" or "y" at a word's start and right after it a delimiter;
// or "=~", blanks and "/". The literal closes at the matching bracket, pairs of brackets nesting
// inside, or the same delimiter (twice for "s", "tr" and "y"); its delimiter is not in the scan's
// masks, so it is looked for byte by byte.
std::size_t SyntaxCounter::MatchPerlQuote(const char* data, std::size_t q,
                                          const StringLiteral& literal) {
  if (!StartsWith(data + q, literal.open)) return 0;
  std::size_t at = q + literal.open.size();
  bool twoParts = false;
  if (literal.open == "=~") {
    while (at < size_ && IsBlank(data[at])) ++at;
    if (at >= size_ && !last_) return Wait(q, kLookahead);
    if (data[at] != '/') return 0;  // an operator word follows: matched where it stands
  } else {
    const char before = Before(data, q, 1);
    if (IsWord(before) || before == '$' || before == '@' || before == '%' || before == '&' ||
        before == '>' || before == '-') {
      return 0;  // part of a name, a variable, a method or a hash key
    }
    if (literal.open == "q" && (data[at] == 'q' || data[at] == 'w' || data[at] == 'r')) ++at;
    twoParts = literal.open == "s" || literal.open == "tr" || literal.open == "y";
    const auto d = static_cast<unsigned char>(data[at]);
    if (d <= 32 || IsWord(data[at]) || d == '=' || d == ',' || d == ';' || d == ')' ||
        (d == '>' && literal.open != "q")) {
      return 0;
    }
    if (data[at] == '#' && literal.open != "q") return 0;
  }
  const char open = data[at];
  const char bracket = ClosingBracket(open);
  close_.assign(1, bracket != 0 ? bracket : open);
  quoteOpen_ = bracket != 0 ? open : 0;
  parts_ = twoParts ? 2 : 1;
  return at + 1 - q;
}

}  // namespace tallisk

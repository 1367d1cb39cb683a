// Regex and percent literals, told from a division or a remainder by what stands before them,
// as the languages' lexers tell them: an operand may stand there, not an operator's right side.
#include <string>
#include <string_view>

#include "core/syntax/lexing.h"
#include "core/syntax/syntax_counter.h"

namespace tallisk {

using namespace lexing;

// Whether an operand may begin at `q`: after an operator, an opening bracket, "," or ";", a
// keyword of wordsBeforeRegex, or at a line's start; not after a name, a number, a closing
// bracket or a literal. In Ruby a name, a blank and no blank after the opener read as a method
// call with an argument (`puts %w(a)`, `split /,/`), as Ruby's lexer reads them.
bool SyntaxCounter::OperandMayFollow(const char* data, std::size_t q) const {
  std::size_t back = 1;
  while (back < kBehind && IsBlank(Before(data, q, back))) ++back;
  const char before = Before(data, q, back);
  if (before == '\n' || before == '\r') return true;
  if (IsWord(before)) {
    std::size_t start = back;
    while (start < kBehind && IsWord(Before(data, q, start + 1))) ++start;
    std::string word;
    for (std::size_t i = start; i >= back; --i) word.push_back(Before(data, q, i));
    const char sigil = Before(data, q, start + 1);
    if (sigil == '$' || sigil == '@' || sigil == '.') return false;  // a variable, a member
    for (std::string_view keyword : current_->wordsBeforeRegex) {
      if (word == keyword) return true;
    }
    return spaceArgs_ && back > 1 && !IsBlank(data[q + 1]) && data[q + 1] != '=' &&
           !(word[0] >= '0' && word[0] <= '9');
  }
  switch (before) {
    case ')':
    case ']':
    case '}':
    case '"':
    case '\'':
    case '`':
      return false;
    default:
      return true;
  }
}

// "/" where an operand may stand, and neither "/=" after a blank-less name nor a comment.
std::size_t SyntaxCounter::MatchRegex(const char* data, std::size_t q,
                                      const StringLiteral& literal) {
  if (!StartsWith(data + q, literal.open) || !OperandMayFollow(data, q)) return 0;
  close_.assign(literal.open);
  quoteOpen_ = 0;
  parts_ = 1;
  return literal.open.size();
}

// Ruby's "%" where an operand may stand, an optional kind of w W i I q Q r s x, and a delimiter
// that is neither a letter, a digit nor a blank.
std::size_t SyntaxCounter::MatchPercent(const char* data, std::size_t q) {
  if (data[q] != '%' || !OperandMayFollow(data, q)) return 0;
  std::size_t at = q + 1;
  if (std::string_view("wWiIqQrsx").find(data[at]) != std::string_view::npos && data[at] != 0) {
    ++at;
  }
  const char open = data[at];
  if (IsWord(open) || static_cast<unsigned char>(open) <= 32 || open == '=') return 0;
  const char bracket = ClosingBracket(open);
  close_.assign(1, bracket != 0 ? bracket : open);
  quoteOpen_ = bracket != 0 ? open : 0;
  parts_ = 1;
  return at + 1 - q;
}

}  // namespace tallisk

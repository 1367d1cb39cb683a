// Regex and percent literals, told from a division or a remainder by what stands before them,
// as the languages' lexers tell them: an operand may stand there, not an operator's right side.
#include <string_view>

#include "core/syntax/lexing.h"
#include "core/syntax/syntax_counter.h"

namespace tallisk {

using namespace lexing;

// Whether an operand may begin at `q`: after an operator, an opening bracket, "," or ";", a
// keyword of wordsBeforeRegex, or at a line's start; not after a name, a number, a closing
// bracket or a literal. In Ruby a name, a blank and no blank after the opener read as a method
// call with an argument (`puts %w(a)`, `split /,/`), as Ruby's lexer reads them unless the name
// is a local variable: kArgument.
SyntaxCounter::Operand SyntaxCounter::OperandMayFollow(const char* data, std::size_t q) const {
  std::size_t back = 1;
  while (back < kBehind && IsBlank(Before(data, q, back))) ++back;
  const char before = Before(data, q, back);
  if (before == '\n' || before == '\r') return Operand::kYes;
  if (IsWord(before)) {
    std::size_t start = back;
    while (start < kBehind && IsWord(Before(data, q, start + 1))) ++start;
    char letters[kBehind];
    std::size_t length = 0;
    for (std::size_t i = start; i >= back; --i) letters[length++] = Before(data, q, i);
    const std::string_view word(letters, length);
    const char sigil = Before(data, q, start + 1);
    if (sigil == '$' || sigil == '@' || sigil == '.') return Operand::kNo;  // a variable, a member
    for (std::string_view keyword : current_->wordsBeforeRegex) {
      if (word == keyword) return Operand::kYes;
    }
    const bool argument = spaceArgs_ && back > 1 && !IsBlank(data[q + 1]) && data[q + 1] != '=' &&
                          !(word[0] >= '0' && word[0] <= '9');
    return argument ? Operand::kArgument : Operand::kNo;
  }
  switch (before) {
    case ')':
    case ']':
    case '}':
    case '"':
    case '\'':
    case '`':
      return Operand::kNo;
    default:
      return Operand::kYes;
  }
}

// Whether `close` stands on the line after `from`, unescaped and outside nested `open` ... `close`
// pairs: an argument's literal that does not close on its line reads as the operator (a local
// variable divided), so that a misread cannot run on over the lines after it. kWait when the
// line's end is not at hand.
std::size_t SyntaxCounter::ClosesOnLine(const char* data, std::size_t from, char open, char close) {
  int depth = 0;
  for (std::size_t at = from; at < size_ || last_; ++at) {
    const char c = data[at];
    if (c == '\n' || (c == 0 && at >= size_)) return 0;
    if (c == '\\') {
      if (at + 1 >= size_ && !last_) break;
      if (data[at + 1] == '\n') return 0;
      ++at;
    } else if (c == close && depth-- == 0) {
      return 1;
    } else if (open != 0 && c == open) {
      ++depth;
    }
  }
  return Wait(from, kLookahead);
}

// "/" where an operand may stand, and neither "/=" after a blank-less name nor a comment.
std::size_t SyntaxCounter::MatchRegex(const char* data, std::size_t q,
                                      const StringLiteral& literal) {
  if (!StartsWith(data + q, literal.open)) return 0;
  const Operand operand = OperandMayFollow(data, q);
  if (operand == Operand::kNo) return 0;
  if (operand == Operand::kArgument) {
    const std::size_t closes = ClosesOnLine(data, q + 1, 0, literal.open[0]);
    if (closes != 1) return closes;
  }
  close_.assign(literal.open);
  quoteOpen_ = 0;
  parts_ = 1;
  return literal.open.size();
}

// Ruby's "%" where an operand may stand, an optional kind of w W i I q Q r s x, and a delimiter
// that is neither a letter, a digit nor a blank.
std::size_t SyntaxCounter::MatchPercent(const char* data, std::size_t q) {
  if (data[q] != '%') return 0;
  const Operand operand = OperandMayFollow(data, q);
  if (operand == Operand::kNo) return 0;
  std::size_t at = q + 1;
  if (std::string_view("wWiIqQrsx").find(data[at]) != std::string_view::npos && data[at] != 0) {
    ++at;
  }
  const char open = data[at];
  if (IsWord(open) || static_cast<unsigned char>(open) <= 32 || open == '=') return 0;
  const char bracket = ClosingBracket(open);
  if (operand == Operand::kArgument) {
    const std::size_t closes =
        ClosesOnLine(data, at + 1, bracket != 0 ? open : 0, bracket != 0 ? bracket : open);
    if (closes != 1) return closes;
  }
  close_.assign(1, bracket != 0 ? bracket : open);
  quoteOpen_ = bracket != 0 ? open : 0;
  parts_ = 1;
  return at + 1 - q;
}

}  // namespace tallisk

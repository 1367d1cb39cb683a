// YAML's block scalars: after "key: |" or "- >", the lines indented deeper than the key's line
// are the scalar's text, "#" included; the first line with text indented less ends it.
#include "core/syntax/lexing.h"
#include "core/syntax/syntax_counter.h"

namespace tallisk {

using namespace lexing;

// "|" or ">" after ": " or "- ", its optional chomping and indentation indicators, and nothing
// after them on the line but blanks and a comment.
std::size_t SyntaxCounter::MatchBlockScalar(const char* data, std::size_t q,
                                            const StringLiteral& literal) {
  if (data[q] != literal.open[0] || !IsBlank(Before(data, q, 1))) return 0;
  std::size_t back = 1;
  while (back < kBehind && IsBlank(Before(data, q, back))) ++back;
  const char key = Before(data, q, back);
  if (key != ':' && key != '-') return 0;
  std::size_t at = q + 1;
  for (int i = 0;
       i < 2 && (data[at] == '+' || data[at] == '-' || (data[at] >= '1' && data[at] <= '9')); ++i) {
    ++at;
  }
  const std::size_t end = at;
  while (at < size_ && IsBlank(data[at])) ++at;
  if (at >= size_ && !last_) return Wait(q, kLookahead);
  if (!IsLineEnd(data[at]) && !(data[at] == '#' && at > end)) return 0;
  blockScalar_ = opensLines_ = true;
  parentIndent_ = lineIndent_;
  return end - q;
}

// At the first byte after a block line's indent: whether the line is still the scalar's.
std::size_t SyntaxCounter::IndentedStep(const char* data, std::size_t pos) {
  if (static_cast<unsigned char>(data[pos]) <= 32) return pos;  // a blank line goes on with it
  if (blockIndent_ == 0 && lineIndent_ > parentIndent_) blockIndent_ = lineIndent_;
  if (blockIndent_ == 0 || lineIndent_ < blockIndent_) {
    mode_ = Mode::kCode;
    startRules_ = lineStartBlocks_ || countIndent_;
  }
  return pos;
}

}  // namespace tallisk

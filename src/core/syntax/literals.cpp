// How the judge finds a comment or a literal where it may open, and the literals whose closing
// byte the scan does not mark.
#include <string_view>

#include "core/syntax/lexing.h"
#include "core/syntax/syntax_counter.h"

namespace tallisk {

using namespace lexing;

std::size_t SyntaxCounter::MatchBlock(const char* data, std::size_t q, const BlockComment& block) {
  std::size_t length = 0;
  if (block.delimiting == Delimiting::kLongBracket) {
    if (!StartsWith(data + q, block.open)) return 0;
    if (const std::size_t bracket = LongBracket(data + q + block.open.size(), close_)) {
      length = block.open.size() + bracket;
    }
  } else {
    if (!StartsWith(data + q, block.open)) return 0;
    close_.assign(block.close);
    length = block.open.size();
  }
  if (length == 0) return 0;
  if (block.directive) {
    // A directive is read to its line's end, which must be at hand.
    std::size_t end = q + length;
    while (end < size_ && data[end] != '\n') ++end;
    if (end >= size_ && !last_) return Wait(q, kLookahead);
  }
  mode_ = Mode::kBlockComment;
  depth_ = 1;
  if (block.directive) {
    ReadMode(data + q + length);
    ReadPragma(data + q + length);
  }
  nests_ = block.nestsByMode && modeNests_ ? *modeNests_ : block.nests;
  nestOpen_ = block.open;
  directive_ = block.directive;
  closeAtLineStart_ = false;
  (directive_ ? lineCode_ : lineComment_) = true;
  return length;
}

std::size_t SyntaxCounter::MatchLineComment(const char* data, std::size_t q,
                                            const LineComment& comment) const {
  if (!StartsWith(data + q, comment.marker)) return 0;
  if (comment.notBefore != 0 && data[q + comment.marker.size()] == comment.notBefore) return 0;
  const char before = Before(data, q, 1);
  switch (comment.start) {
    case MarkerStart::kWordStart:
      if (static_cast<unsigned char>(before) > 32 &&
          std::string_view(";&|()<>").find(before) == std::string_view::npos) {
        return 0;
      }
      break;
    case MarkerStart::kNotAfterDollar:
      if (before == '$') return 0;
      break;
    case MarkerStart::kAnywhere:
      break;
  }
  return comment.marker.size();
}

// The length of the literal's opening at `q`, 0 for none, or kWait; `whole` when it closes
// there too (a character constant), or opens a heredoc, whose lines come later.
std::size_t SyntaxCounter::MatchString(const char* data, std::size_t q,
                                       const StringLiteral& literal, bool& whole) {
  switch (literal.delimiting) {
    case Delimiting::kLongBracket: {
      if (!StartsWith(data + q, literal.open)) return 0;
      const std::size_t bracket = LongBracket(data + q + literal.open.size(), close_);
      return bracket == 0 ? 0 : literal.open.size() + bracket;
    }
    case Delimiting::kShortChar: {
      const std::size_t length = ShortChar(data + q);
      whole = length > 0;
      return length;
    }
    case Delimiting::kHeredoc:
    case Delimiting::kShellHeredoc:
    case Delimiting::kPhpHeredoc: {
      const std::size_t length =
          literal.delimiting == Delimiting::kHeredoc        ? MatchHeredoc(data, q, literal)
          : literal.delimiting == Delimiting::kShellHeredoc ? MatchShellHeredoc(data, q, literal)
                                                            : MatchPhpHeredoc(data, q, literal);
      whole = length > 0;
      return length;
    }
    case Delimiting::kBlockScalar: {
      const std::size_t length = MatchBlockScalar(data, q, literal);
      whole = length > 0;
      return length;
    }
    case Delimiting::kPerlQuote:
      return MatchPerlQuote(data, q, literal);
    case Delimiting::kPercent:
      return MatchPercent(data, q);
    case Delimiting::kRegex:
      return MatchRegex(data, q, literal);
    case Delimiting::kQuasiQuote:
      return MatchQuasiQuote(data, q);
    case Delimiting::kRustRaw:
      return MatchRustRaw(data, q);
    case Delimiting::kQuoteRun:
      return MatchQuoteRun(data, q, literal);
    default:
      break;
  }
  if (!StartsWith(data + q, literal.open)) return 0;
  if (current_->dollarQuotes && Before(data, q, 1) == '$') return 0;
  if (literal.prefixes.empty()) {
    if (literal.wordStart && IsWord(Before(data, q, 1))) return 0;
  } else {
    bool found = false;
    for (std::string_view prefix : literal.prefixes) {
      bool matches = true;
      for (std::size_t i = 0; matches && i < prefix.size(); ++i) {
        matches = Before(data, q, prefix.size() - i) == prefix[i];
      }
      if (matches && (!literal.wordStart || !IsWord(Before(data, q, prefix.size() + 1)))) {
        found = true;
        break;
      }
    }
    if (!found) return 0;
  }
  if (literal.delimiting == Delimiting::kCppRaw) return MatchCppRaw(data, q);
  close_.assign(literal.close);
  return literal.open.size();
}

// The bytes where a literal of kQuoted, whose closing byte the scan does not mark, may close,
// escape or nest.
bool SyntaxCounter::QuotedByte(char c) const {
  return c == close_[0] || (escape_ != 0 && c == escape_) || (quoteOpen_ != 0 && c == quoteOpen_) ||
         (regexClasses_ && (c == '[' || c == ']')) || (embeddedIn_ && c == '<');
}

// At a byte that QuotedByte() tells of.
std::size_t SyntaxCounter::QuotedStep(const char* data, std::size_t q) {
  if (embeddedIn_ && EmbeddedEnd(data, q)) return q;
  lineCode_ = true;
  const char c = data[q];
  if (escape_ != 0 && c == escape_) {
    std::size_t next = q + 1;
    if (data[next] == '\r' && data[next + 1] == '\n') ++next;
    if (data[next] == '\n') EndLine();  // the literal goes on in the next line
    return next + 1;
  }
  if (regexClasses_) {
    // Inside a class [...] the delimiter stands for itself.
    if (c == '[' || c == ']') {
      inClass_ = c == '[';
      return q + 1;
    }
    if (inClass_) return q + 1;
  }
  if (quoteOpen_ != 0 && c == quoteOpen_ && c != close_[0]) {
    ++depth_;
    return q + 1;
  }
  if (c == close_[0]) {
    if (depth_ > 0) {
      --depth_;
      return q + 1;
    }
    if (--parts_ == 0) {
      mode_ = Mode::kCode;
    } else if (quoteOpen_ != 0) {
      depth_ = -1;  // s{a}{b}: the next part opens with a bracket of its own
    }
  }
  return q + 1;
}

}  // namespace tallisk

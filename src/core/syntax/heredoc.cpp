// Heredocs: an opening word on one line, the text on the lines after it, up to a line that is
// the word. Each language has its own way of writing the word and of closing.
#include <string>

#include "core/syntax/lexing.h"
#include "core/syntax/syntax_counter.h"

namespace tallisk {

using namespace lexing;

namespace {

bool IsLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// A byte that ends a shell's word: a blank, a line end, or one of the operators' |&;()<>.
bool EndsShellWord(char c) {
  return IsBlank(c) || IsLineEnd(c) || std::string_view("|&;()<>").find(c) != std::string::npos;
}

}  // namespace

void SyntaxCounter::StartHeredoc(const char* word, std::size_t size, Indent indent, bool flexible) {
  if (!heredoc_.empty()) return;  // a second one on the line: its text follows the first's
  heredoc_.assign(word, size);
  opensLines_ = true;
  heredocIndent_ = indent;
  heredocFlexible_ = flexible;
}

// Perl's and Ruby's "<<" (then "~" or "-"), a word of letters, digits and "_", bare or in quotes:
// the heredoc's lines begin with the next line. The rest of this line is code as usual.
std::size_t SyntaxCounter::MatchHeredoc(const char* data, std::size_t q,
                                        const StringLiteral& literal) {
  if (!StartsWith(data + q, literal.open)) return 0;
  std::size_t at = q + literal.open.size();
  if (data[at] == '<' || Before(data, q, 1) == '<') return 0;  // "<<<": a different operator
  const bool indented = data[at] == '~' || data[at] == '-';
  if (indented) ++at;
  const char quote = data[at] == '\'' || data[at] == '"' ? data[at] : 0;
  if (quote) ++at;
  const std::size_t word = at;
  if (quote) {
    while (at < size_ && data[at] != quote && !IsLineEnd(data[at])) ++at;
    if (at >= size_ && !last_) return Wait(q, kLookahead);
    if (data[at] != quote || at == word) return 0;
  } else {
    if (!IsLetter(data[at])) return 0;
    while (at < size_ && (IsLetter(data[at]) || IsDigit(data[at]))) ++at;
    if (at >= size_ && !last_) return Wait(q, kLookahead);
  }
  StartHeredoc(data + word, at - word, indented ? Indent::kBlanks : Indent::kNone, false);
  return at + (quote ? 1 : 0) - q;
}

// The shells' "<<" or "<<-", blanks, and a word, quoted or escaped in any part of it (<<\EOF,
// <<'EOF', <<"E"OF, <<!): the word without its quotes ends the heredoc, after tabs for "<<-".
std::size_t SyntaxCounter::MatchShellHeredoc(const char* data, std::size_t q,
                                             const StringLiteral& literal) {
  if (!StartsWith(data + q, literal.open)) return 0;
  std::size_t at = q + literal.open.size();
  if (data[at] == '<' || Before(data, q, 1) == '<') return 0;  // "<<<": a here-string
  const bool tabs = data[at] == '-';
  if (tabs) ++at;
  while (at < size_ && IsBlank(data[at])) ++at;
  if (at >= size_ && !last_) return Wait(q, kLookahead);
  // "1 << 2" in arithmetic: the word begins with a letter, "_", a quote, "\" or "!".
  const char first = data[at];
  if (!IsLetter(first) && first != '\'' && first != '"' && first != '\\' && first != '!') {
    return 0;
  }
  std::string word;
  while (at < size_ && !EndsShellWord(data[at])) {
    const char c = data[at];
    if (c == '\'' || c == '"') {
      std::size_t end = at + 1;
      while (end < size_ && data[end] != c && !IsLineEnd(data[end])) ++end;
      if (end >= size_ && !last_) return Wait(q, kLookahead);
      if (data[end] != c) return 0;  // no closing quote on this line
      word.append(data + at + 1, end - at - 1);
      at = end + 1;
    } else if (c == '\\') {
      if (at + 1 >= size_ && !last_) return Wait(q, kLookahead);
      if (IsLineEnd(data[at + 1])) return 0;
      word.push_back(data[at + 1]);
      at += 2;
    } else {
      word.push_back(c);
      ++at;
    }
  }
  if (at >= size_ && !last_) return Wait(q, kLookahead);
  if (word.empty()) return 0;
  StartHeredoc(word.data(), word.size(), tabs ? Indent::kTabs : Indent::kNone, false);
  return at - q;
}

// PHP's "<<<", blanks, and a name, bare or in quotes, at the end of its line. Since PHP 7.3 its
// closing name may be indented and followed on its line by anything but a name's bytes.
std::size_t SyntaxCounter::MatchPhpHeredoc(const char* data, std::size_t q,
                                           const StringLiteral& literal) {
  if (!StartsWith(data + q, literal.open)) return 0;
  std::size_t at = q + literal.open.size();
  while (at < size_ && IsBlank(data[at])) ++at;
  if (at >= size_ && !last_) return Wait(q, kLookahead);
  const char quote = data[at] == '\'' || data[at] == '"' ? data[at] : 0;
  if (quote) ++at;
  const std::size_t word = at;
  if (!IsLetter(data[at]) && static_cast<unsigned char>(data[at]) < 0x80) return 0;
  while (at < size_ && IsWord(data[at])) ++at;
  if (at >= size_ && !last_) return Wait(q, kLookahead);
  const std::size_t end = at;
  if (quote && data[at++] != quote) return 0;
  if (at + 1 >= size_ && !last_) return Wait(q, kLookahead);
  if (data[at] == '\r') ++at;
  if (data[at] != '\n' && !(last_ && at >= size_)) return 0;
  StartHeredoc(data + word, end - word, Indent::kBlanks, true);
  return end + (quote ? 1 : 0) - q;
}

// Where the word that ends the heredoc ends, when the line at `pos` is that word (after its
// indent); 0 when it is not; kWait when the bytes end before that is known.
std::size_t SyntaxCounter::HeredocEnd(const char* data, std::size_t pos) {
  std::size_t at = pos;
  if (heredocIndent_ != Indent::kNone) {
    while (at < size_ &&
           (data[at] == '\t' || (heredocIndent_ == Indent::kBlanks && data[at] == ' '))) {
      ++at;
    }
  }
  std::size_t matched = 0;
  while (matched < heredoc_.size() && at + matched < size_ &&
         data[at + matched] == heredoc_[matched]) {
    ++matched;
  }
  if (matched < heredoc_.size()) {
    return at + matched >= size_ && !last_ ? Wait(pos, heredoc_.size() + kLookahead) : 0;
  }
  at += matched;
  const std::size_t end = at;
  if (at + 1 >= size_ && !last_) return Wait(pos, kLookahead);
  if (heredocFlexible_) return IsWord(data[at]) ? 0 : end;
  if (data[at] == '\r') ++at;
  // A zero byte is the end of the bytes judged so far, or a zero in the file: as good as an end.
  if (data[at] != '\n' && data[at] != 0) return 0;
  return end;
}

}  // namespace tallisk

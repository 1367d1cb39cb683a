#include "core/syntax/syntax_counter.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>

#include "core/scan/mask_bits.h"
#include "platform/ascii_case.h"

namespace tallisk {

namespace {

// The most bytes a rule reads from where it is tried: a C++ raw string's opening R"d( with a
// delimiter of 16, a long bracket's level, a heredoc's word after its indent. A rule that begins
// nearer a block's end than this waits for the next block.
constexpr std::size_t kLookahead = 40;
// How far rules look back (prefixes, Rust's r###").
constexpr std::size_t kBehind = 16;
static_assert(kLookahead <= LineMaskPadding(0));

bool IsWord(char c) {
  const auto u = static_cast<unsigned char>(c);
  return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_' ||
         u >= 0x80;
}

bool StartsWith(const char* at, std::string_view text) {
  return std::memcmp(at, text.data(), text.size()) == 0;
}

void AddByte(char c, char* bytes, std::size_t& count) {
  if (c == 0 || std::find(bytes, bytes + count, c) != bytes + count) return;
  if (count < 16) bytes[count++] = c;
}

}  // namespace

SyntaxCounter::SyntaxCounter(const Language& language, LineKinds& kinds, SyntaxScratch* scratch)
    : language_(language),
      kinds_(kinds),
      ownScratch_(scratch ? nullptr : std::make_unique<SyntaxScratch>()),
      scratch_(scratch ? *scratch : *ownScratch_) {
  MaskPattern& p = pattern_;
  for (const BlockComment& block : language.blockComments) {
    if (block.delimiting == Delimiting::kLineStartWord) lineStartBlocks_ = true;
  }
  if (language.masksGiven) {
    // Found once, when the table was written.
    std::copy(language.codeBytes.begin(), language.codeBytes.end(), p.codeBytes);
    p.codeCount = language.codeBytes.size();
    std::copy(language.innerBytes.begin(), language.innerBytes.end(), p.innerBytes);
    p.innerCount = language.innerBytes.size();
    return;
  }
  for (const BlockComment& block : language.blockComments) {
    if (block.delimiting != Delimiting::kLineStartWord) {
      AddByte(block.open.empty() ? '[' : block.open[0], p.codeBytes, p.codeCount);
    }
    if (block.delimiting == Delimiting::kLongBracket) {
      AddByte(']', p.innerBytes, p.innerCount);
    } else if (!block.close.empty()) {
      AddByte(block.close[0], p.innerBytes, p.innerCount);
    }
    if (block.nests || block.nestsByMode) AddByte(block.open[0], p.innerBytes, p.innerCount);
  }
  for (const LineComment& comment : language.lineComments) {
    AddByte(comment.marker[0], p.codeBytes, p.codeCount);
  }
  AddByte(language.codeEscape, p.codeBytes, p.codeCount);
  for (const StringLiteral& literal : language.strings) {
    AddByte(literal.open.empty() ? '[' : literal.open[0], p.codeBytes, p.codeCount);
    AddByte(literal.escape, p.innerBytes, p.innerCount);
    switch (literal.delimiting) {
      case Delimiting::kCppRaw:
        AddByte(')', p.innerBytes, p.innerCount);
        break;
      case Delimiting::kRustRaw:
        AddByte('"', p.innerBytes, p.innerCount);
        break;
      case Delimiting::kLongBracket:
        AddByte(']', p.innerBytes, p.innerCount);
        break;
      case Delimiting::kShortChar:  // judged whole where it opens
      case Delimiting::kHeredoc:    // its lines are judged whole
        break;
      case Delimiting::kPerlQuote:  // any delimiter: the closing one is looked for by bytes
        break;
      default:
        AddByte(literal.close[0], p.innerBytes, p.innerCount);
        break;
    }
  }
}

void SyntaxCounter::AddToPattern(MaskPattern& pattern) const {
  std::copy(std::begin(pattern_.codeBytes), std::end(pattern_.codeBytes), pattern.codeBytes);
  pattern.codeCount = pattern_.codeCount;
  std::copy(std::begin(pattern_.innerBytes), std::end(pattern_.innerBytes), pattern.innerBytes);
  pattern.innerCount = pattern_.innerCount;
}

void SyntaxCounter::Feed(const char* data, std::size_t size) {
  Feed(data, size, scratch_.own.Scan(data, size, pattern_));
}

void SyntaxCounter::Feed(const char* data, std::size_t size, const LineMasks& masks) {
  if (ended_ || size == 0) return;
  const bool careful = AnyBit(masks.loneCrOrCtrlZ, 0, size);
  if (!careful && !skipping_ && !pendingCr_) {
    Judge(data, size, masks);
    atLineStart_ = data[size - 1] == '\n';
    return;
  }
  // A Ctrl-Z or a lone CR: the bytes are judged as the line rules leave them.
  char* const out = scratch_.filtered.Bytes(size);
  const std::size_t kept = Filter(data, size, out);
  JudgeScanned(out, kept, false);
  if (ended_) Finish();
}

// Leaves out what the line rules drop: every CR (the one before an LF ends nothing by itself),
// and from a Ctrl-Z inside a line up to its LF, which the Ctrl-Z stands for; a Ctrl-Z at a line's
// start ends the file.
std::size_t SyntaxCounter::Filter(const char* data, std::size_t size, char* out) {
  std::size_t kept = 0;
  for (std::size_t i = 0; i < size; ++i) {
    const char c = data[i];
    if (pendingCr_) {
      pendingCr_ = false;
      if (c != '\n') atLineStart_ = false;
    }
    if (skipping_) {
      if (c == '\n') {
        skipping_ = false;
        atLineStart_ = true;
      }
      continue;
    }
    if (c == '\r') {
      if (i + 1 == size) {
        pendingCr_ = true;
      } else if (data[i + 1] != '\n') {
        atLineStart_ = false;
      }
      continue;
    }
    if (c == 26) {
      if (atLineStart_) {
        ended_ = true;
        break;
      }
      out[kept++] = '\n';
      skipping_ = true;
      continue;
    }
    out[kept++] = c;
    atLineStart_ = c == '\n';
  }
  std::memset(out + kept, 0, LineMaskPadding(0));
  return kept;
}

// Scans `size` bytes, followed by zeroed padding, and judges them; `last` when nothing follows.
void SyntaxCounter::JudgeScanned(const char* data, std::size_t size, bool last) {
  const LineMasks masks = scratch_.scanned.Scan(data, size, pattern_);
  if (!last) return Judge(data, size, masks);
  const std::size_t reached = std::min(Run(data, size, masks, 0, size, true), size);
  Remember(data, reached);
}

void SyntaxCounter::Judge(const char* data, std::size_t size, const LineMasks& masks) {
  std::size_t pos = 0;
  if (!carry_.empty()) {
    // The carried bytes go first, with enough of this block for any rule they begin.
    const std::size_t take = std::min(size, 2 * kLookahead);
    const std::size_t carried = carry_.size();
    char* const bytes = scratch_.joined.Bytes(carried + take);
    std::memcpy(bytes, carry_.data(), carried);
    std::memcpy(bytes + carried, data, take);
    carry_.clear();
    if (take == size) return JudgeScanned(bytes, carried + take, false);
    const std::size_t reached =
        Run(bytes, carried + take, scratch_.joinedMasks.Scan(bytes, carried + take, pattern_), 0,
            carried, false);
    Remember(bytes, carried);
    pos = reached - carried;
  }
  const std::size_t reached = Run(data, size, masks, pos, size, false);
  Remember(data, reached);
  if (reached < size) carry_.assign(data + reached, size - reached);
}

// Judges from `pos` until `limit`; returns where it stopped: at `limit` or past it, or, unless
// `last`, before a rule too near `size` to be tried, whose bytes are to be carried.
std::size_t SyntaxCounter::Run(const char* data, std::size_t size, const LineMasks& masks,
                               std::size_t pos, std::size_t limit, bool last) {
  const std::uint64_t* const lf = masks.lineFeed;
  if (fileStart_ && pos < limit) {
    // A byte order mark says how the text is written; it is no part of the first line.
    if (!last && size - pos < 3) return pos;
    fileStart_ = false;
    if (size - pos >= 3 && std::memcmp(data + pos, "\xEF\xBB\xBF", 3) == 0) pos += 3;
  }
  while (pos < limit) {
    if (data[pos] != '\n') lineOpen_ = true;
    switch (mode_) {
      case Mode::kCode: {
        if (checkLineStart_) {
          checkLineStart_ = false;
          if (lineStartBlocks_) {
            if (!last && pos + kLookahead > size) {
              checkLineStart_ = true;
              return pos;
            }
            std::size_t length = 0;
            for (const BlockComment& block : language_.blockComments) {
              if (block.delimiting != Delimiting::kLineStartWord) continue;
              if ((length = MatchBlock(data, pos, block)) > 0) break;
            }
            if (length > 0) {
              pos += length;
              continue;
            }
          }
        }
        const std::uint64_t* const code = masks.code;
        const std::size_t q =
            FirstBit(pos, limit, [code, lf](std::size_t w) { return code[w] | lf[w]; });
        if (AnyBit(masks.text, pos, q)) lineCode_ = true;
        if (q >= limit) return limit;
        if (data[q] == '\n') {
          EndLine();
          pos = q + 1;
          continue;
        }
        if (!last && q + kLookahead > size) return q;
        pos = CodeStep(data, q);
        break;
      }
      case Mode::kHeredoc: {
        // At a line's start: the word that ends it, or a line of the heredoc's text.
        if (checkLineStart_) {
          if (!last && pos + kLookahead > size) return pos;
          checkLineStart_ = false;
          if (const std::size_t end = HeredocEnd(data, pos)) {
            heredoc_.clear();
            lineCode_ = true;
            mode_ = Mode::kCode;
            pos = end;
            break;
          }
        }
        const std::size_t q = FirstBit(pos, limit, [lf](std::size_t w) { return lf[w]; });
        if (AnyBit(masks.text, pos, q)) lineCode_ = true;
        if (q >= limit) return limit;
        EndLine();
        pos = q + 1;
        break;
      }
      case Mode::kLineComment: {
        const std::size_t q = FirstBit(pos, limit, [lf](std::size_t w) { return lf[w]; });
        if (q >= limit) return limit;
        mode_ = Mode::kCode;
        EndLine();
        pos = q + 1;
        break;
      }
      case Mode::kQuoted: {
        std::size_t q = pos;
        while (q < limit && data[q] != '\n' && data[q] != close_[0] && data[q] != escape_) ++q;
        if (AnyBit(masks.text, pos, q)) lineCode_ = true;
        if (q >= limit) return limit;
        if (data[q] == '\n') {
          EndLine();
          pos = q + 1;
          break;
        }
        if (!last && q + kLookahead > size) return q;
        if (data[q] == escape_) {
          pos = StringStep(data, q);  // the escape and the byte after it
          break;
        }
        lineCode_ = true;
        pos = q + 1;
        if (--parts_ == 0) mode_ = Mode::kCode;
        break;
      }
      case Mode::kBlockComment:
      case Mode::kString: {
        const std::uint64_t* const inner = masks.inner;
        const std::size_t q =
            FirstBit(pos, limit, [inner, lf](std::size_t w) { return inner[w] | lf[w]; });
        const bool code = mode_ == Mode::kString || directive_;
        if (AnyBit(masks.text, pos, q)) (code ? lineCode_ : lineComment_) = true;
        if (q >= limit) return limit;
        if (data[q] == '\n') {
          if (mode_ == Mode::kString && !multiline_) mode_ = Mode::kCode;  // unterminated
          EndLine();
          pos = q + 1;
          continue;
        }
        if (!last && q + kLookahead > size) return q;
        pos = mode_ == Mode::kString ? StringStep(data, q) : BlockStep(data, q);
        break;
      }
    }
  }
  return pos;
}

// At a byte that may begin a comment or a literal, in code.
std::size_t SyntaxCounter::CodeStep(const char* data, std::size_t q) {
  if (language_.codeEscape != 0 && data[q] == language_.codeEscape) {
    lineCode_ = true;
    // A line end after it still ends the line.
    return q + (data[q + 1] == '\n' || data[q + 1] == '\r' || data[q + 1] == 0 ? 1 : 2);
  }
  for (const BlockComment& block : language_.blockComments) {
    if (block.delimiting == Delimiting::kLineStartWord) continue;
    if (const std::size_t length = MatchBlock(data, q, block)) return q + length;
  }
  for (const LineComment& comment : language_.lineComments) {
    if (const std::size_t length = MatchLineComment(data, q, comment)) {
      mode_ = Mode::kLineComment;
      const bool shebang =
          firstLine_ && comment.marker == "#" && data[q + 1] == '!' && AtLineStart(data, q);
      (shebang ? lineCode_ : lineComment_) = true;
      return q + length;
    }
  }
  lineCode_ = true;
  for (const StringLiteral& literal : language_.strings) {
    bool whole = false;
    if (const std::size_t length = MatchString(data, q, literal, whole)) {
      if (!whole) {
        mode_ = literal.delimiting == Delimiting::kPerlQuote ? Mode::kQuoted : Mode::kString;
        escape_ = literal.escape;
        multiline_ = literal.multiline;
      }
      return q + length;
    }
  }
  return q + 1;
}

// At a byte that may close or nest a block comment.
std::size_t SyntaxCounter::BlockStep(const char* data, std::size_t q) {
  (directive_ ? lineCode_ : lineComment_) = true;
  if (!close_.empty() && StartsWith(data + q, close_) &&
      (!closeAtLineStart_ || AtLineStart(data, q))) {
    if (--depth_ == 0) mode_ = closeAtLineStart_ ? Mode::kLineComment : Mode::kCode;
    return q + close_.size();
  }
  if (nests_ && StartsWith(data + q, nestOpen_)) {
    ++depth_;
    return q + nestOpen_.size();
  }
  return q + 1;
}

// At a byte that may close a literal or escape inside it.
std::size_t SyntaxCounter::StringStep(const char* data, std::size_t q) {
  lineCode_ = true;
  if (escape_ != 0 && data[q] == escape_) {
    std::size_t next = q + 1;
    if (data[next] == '\r' && data[next + 1] == '\n') ++next;
    if (data[next] == '\n') EndLine();  // the literal goes on in the next line
    return next + 1;
  }
  if (StartsWith(data + q, close_)) {
    mode_ = Mode::kCode;
    return q + close_.size();
  }
  return q + 1;
}

namespace {

// The length of "[", any number of "=" up to 16, and "[" at `at`, and the closing "]", as many
// "=" and "]" in `close`; 0 when there is none.
std::size_t LongBracket(const char* at, std::string& close) {
  if (at[0] != '[') return 0;
  std::size_t level = 0;
  while (at[1 + level] == '=' && level < 16) ++level;
  if (at[1 + level] != '[') return 0;
  close.assign("]").append(level, '=').push_back(']');
  return level + 2;
}

}  // namespace

std::size_t SyntaxCounter::MatchBlock(const char* data, std::size_t q, const BlockComment& block) {
  std::size_t length = 0;
  switch (block.delimiting) {
    case Delimiting::kLongBracket:
      if (!StartsWith(data + q, block.open)) return 0;
      if (const std::size_t bracket = LongBracket(data + q + block.open.size(), close_)) {
        length = block.open.size() + bracket;
      }
      break;
    case Delimiting::kLineStartWord:
      if (!AtLineStart(data, q) || !StartsWith(data + q, block.open)) return 0;
      // Perl's POD: "=" and a letter.
      if (block.open == "=" && !(IsWord(data[q + 1]) && data[q + 1] != '_')) return 0;
      close_.assign(block.close);
      length = block.open.size();
      break;
    default:
      if (!StartsWith(data + q, block.open)) return 0;
      close_.assign(block.close);
      length = block.open.size();
      break;
  }
  if (length == 0) return 0;
  mode_ = Mode::kBlockComment;
  depth_ = 1;
  if (block.directive) ReadMode(data + q + length);
  nests_ = block.nestsByMode && modeNests_ ? *modeNests_ : block.nests;
  nestOpen_ = block.open;
  directive_ = block.directive;
  closeAtLineStart_ = block.delimiting == Delimiting::kLineStartWord;
  (directive_ ? lineCode_ : lineComment_) = true;
  return length;
}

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

std::size_t SyntaxCounter::MatchLineComment(const char* data, std::size_t q,
                                            const LineComment& comment) const {
  if (!StartsWith(data + q, comment.marker)) return 0;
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

std::size_t SyntaxCounter::MatchString(const char* data, std::size_t q,
                                       const StringLiteral& literal, bool& whole) {
  switch (literal.delimiting) {
    case Delimiting::kLongBracket: {
      if (!StartsWith(data + q, literal.open)) return 0;
      const std::size_t bracket = LongBracket(data + q + literal.open.size(), close_);
      return bracket == 0 ? 0 : literal.open.size() + bracket;
    }
    case Delimiting::kShortChar: {
      // 'x' (one character, of up to 4 bytes) or '\...' closing within a few bytes.
      if (data[q] != '\'') return 0;
      if (data[q + 1] == '\\') {
        for (std::size_t i = q + 3; i < q + 14; ++i) {
          if (data[i] == '\'') {
            whole = true;
            return i + 1 - q;
          }
          if (data[i] == '\n' || data[i] == '\r' || data[i] == 0) return 0;
        }
        return 0;
      }
      const auto lead = static_cast<unsigned char>(data[q + 1]);
      if (lead == '\'' || lead == '\n' || lead == '\r' || lead == 0) return 0;
      const std::size_t bytes = lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
      if (data[q + 1 + bytes] != '\'') return 0;
      whole = true;
      return bytes + 2;
    }
    case Delimiting::kHeredoc: {
      const std::size_t length = MatchHeredoc(data, q, literal);
      whole = length > 0;
      return length;
    }
    case Delimiting::kPerlQuote:
      return MatchPerlQuote(data, q, literal);
    case Delimiting::kRustRaw: {
      if (data[q] != '"') return 0;
      std::size_t hashes = 0;
      while (hashes < 8 && Before(data, q, hashes + 1) == '#') ++hashes;
      if (Before(data, q, hashes + 1) != 'r') return 0;
      const char before = Before(data, q, hashes + 2);
      if (IsWord(before) &&
          ((before != 'b' && before != 'c') || IsWord(Before(data, q, hashes + 3)))) {
        return 0;
      }
      close_.assign("\"").append(hashes, '#');
      return 1;
    }
    default:
      break;
  }
  if (!StartsWith(data + q, literal.open)) return 0;
  if (language_.dollarQuotes && Before(data, q, 1) == '$') return 0;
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
  if (literal.delimiting == Delimiting::kCppRaw) {
    // R"d( with d up to 16 bytes, none of them a blank, a parenthesis, a backslash or a quote.
    std::size_t end = q + 1;
    while (end - q - 1 <= 16 && static_cast<unsigned char>(data[end]) > 32 &&
           std::string_view("()\\\"").find(data[end]) == std::string_view::npos) {
      ++end;
    }
    if (data[end] != '(' || end - q - 1 > 16) return 0;
    close_.assign(")").append(data + q + 1, end - q - 1).push_back('"');
    return end + 1 - q;
  }
  close_.assign(literal.close);
  return literal.open.size();
}

// "<<" (or "<<<"), then "~" or "-", a word, bare or in quotes: the heredoc's lines begin with the
// next line. Its word is kept until then; the rest of this line is code as usual.
std::size_t SyntaxCounter::MatchHeredoc(const char* data, std::size_t q,
                                        const StringLiteral& literal) {
  if (!StartsWith(data + q, literal.open)) return 0;
  std::size_t at = q + literal.open.size();
  if (data[at] == '<') return 0;  // "<<<" where "<<" opens one: a different operator
  const bool indented = data[at] == '~' || data[at] == '-';
  if (indented) ++at;
  if (literal.wordStart) {
    while (data[at] == ' ' || data[at] == '\t') ++at;
  }
  const char quote = data[at] == '\'' || data[at] == '"' ? data[at] : 0;
  if (quote) ++at;
  const std::size_t word = at;
  const auto letter = [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
  };
  if (!letter(data[at])) return 0;
  while (at - word < 24 && (letter(data[at]) || (data[at] >= '0' && data[at] <= '9'))) ++at;
  if (quote && data[at] != quote) return 0;
  if (heredoc_.empty()) {
    heredoc_.assign(data + word, at - word);
    heredocIndented_ = indented;
  }
  return at + (quote ? 1 : 0) - q;
}

// Perl's quote-like operators: "q", "qq", "qw", "qr", "m", "s", "tr" or "y" at a word's start and
// right after it a delimiter; or "=~", blanks and "/". The literal closes at the matching bracket
// or the same delimiter (twice for "s", "tr" and "y"); its delimiter is not in the scan's masks,
// so it is looked for byte by byte.
std::size_t SyntaxCounter::MatchPerlQuote(const char* data, std::size_t q,
                                          const StringLiteral& literal) {
  if (!StartsWith(data + q, literal.open)) return 0;
  std::size_t at = q + literal.open.size();
  bool twoParts = false;
  if (literal.open == "=~") {
    while (data[at] == ' ' || data[at] == '\t') ++at;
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
  const char close = open == '('   ? ')'
                     : open == '[' ? ']'
                     : open == '{' ? '}'
                     : open == '<' ? '>'
                                   : open;
  close_.assign(1, close);
  parts_ = twoParts ? 2 : 1;
  return at + 1 - q;
}

// Where the word that ends the heredoc ends, when the line at `pos` is that word (after blanks,
// for "<<~" and "<<-"); 0 when it is not.
std::size_t SyntaxCounter::HeredocEnd(const char* data, std::size_t pos) const {
  std::size_t at = pos;
  if (heredocIndented_) {
    while (at < pos + 8 && (data[at] == ' ' || data[at] == '\t')) ++at;
  }
  if (!StartsWith(data + at, heredoc_)) return 0;
  at += heredoc_.size();
  const std::size_t end = at;
  if (data[at] == '\r') ++at;
  // A zero byte is the end of the bytes judged so far, or a zero in the file: as good as an end.
  if (data[at] != '\n' && data[at] != 0) return 0;
  return end;
}

bool SyntaxCounter::AtLineStart(const char* data, std::size_t q) const {
  return Before(data, q, 1) == '\n';
}

// The byte `back` bytes before `q`, also from the bytes before this block; the start of the file
// reads as a line end.
char SyntaxCounter::Before(const char* data, std::size_t q, std::size_t back) const {
  if (back <= q) return data[q - back];
  const std::size_t fromBehind = back - q;
  return fromBehind <= behind_.size() ? behind_[behind_.size() - fromBehind] : '\n';
}

void SyntaxCounter::Remember(const char* data, std::size_t size) {
  if (size >= kBehind) {
    behind_.assign(data + size - kBehind, kBehind);
    return;
  }
  behind_.append(data, size);
  if (behind_.size() > kBehind) behind_.erase(0, behind_.size() - kBehind);
}

void SyntaxCounter::EndLine() {
  char kind = 'b';
  if (lineCode_) {
    ++kinds_.Code;
    kind = 'c';
  } else if (lineComment_) {
    ++kinds_.Comments;
    kind = 'm';
  } else {
    ++kinds_.Blanks;
  }
  if (log_) {
    if (mode_ == Mode::kString || mode_ == Mode::kHeredoc || mode_ == Mode::kQuoted ||
        !heredoc_.empty()) {
      kind = static_cast<char>(kind - 'a' + 'A');
    } else if (mode_ == Mode::kBlockComment) {
      kind = kind == 'c' ? '1' : kind == 'm' ? '2' : '3';
    }
    log_->push_back(kind);
  }
  firstLine_ = false;
  // A heredoc's lines begin after the line that opened it.
  if (!heredoc_.empty() && mode_ == Mode::kCode) mode_ = Mode::kHeredoc;
  lineCode_ = lineComment_ = lineOpen_ = false;
  checkLineStart_ = true;
}

void SyntaxCounter::Finish() {
  if (finished_) return;
  finished_ = true;
  if (!carry_.empty()) {
    const std::string carried = std::move(carry_);
    carry_.clear();
    char* const bytes = scratch_.last.Bytes(carried.size());
    std::memcpy(bytes, carried.data(), carried.size());
    JudgeScanned(bytes, carried.size(), true);
  }
  if (lineOpen_ || pendingCr_) EndLine();
}

}  // namespace tallisk

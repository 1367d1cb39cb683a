#include "core/syntax/syntax_counter.h"

#include <algorithm>
#include <cstring>

#include "core/scan/mask_bits.h"
#include "core/syntax/lexing.h"
#include "core/syntax/syntax_pattern.h"

namespace tallisk {

using namespace lexing;

SyntaxCounter::SyntaxCounter(const Language& language, LineKinds& kinds, SyntaxScratch* scratch)
    : language_(language),
      current_(&language),
      kinds_(kinds),
      ownScratch_(scratch ? nullptr : std::make_unique<SyntaxScratch>()),
      scratch_(scratch ? *scratch : *ownScratch_) {
  if (language.masksGiven) {
    // Found once, when the table was written.
    std::copy(language.codeBytes.begin(), language.codeBytes.end(), pattern_.codeBytes);
    pattern_.codeCount = language.codeBytes.size();
    std::copy(language.innerBytes.begin(), language.innerBytes.end(), pattern_.innerBytes);
    pattern_.innerCount = language.innerBytes.size();
    lineStartBlocks_ = HasLineStartBlocks(language);
  } else {
    lineStartBlocks_ = AddSyntaxBytes(language, pattern_);
  }
  for (const StringLiteral& literal : language.strings) {
    countIndent_ = countIndent_ || literal.delimiting == Delimiting::kBlockScalar;
    spaceArgs_ = spaceArgs_ || literal.delimiting == Delimiting::kPercent;
  }
  startRules_ = lineStartBlocks_ || countIndent_;
  for (std::size_t i = 0; i < pattern_.codeCount; ++i) {
    codeByte_.set(static_cast<unsigned char>(pattern_.codeBytes[i]));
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

// What the line splitter leaves of a block: each line's text, and an LF for each line end.
struct SyntaxCounter::SplitLines {
  const char* data;
  char* out;
  std::size_t kept = 0;

  std::size_t LineStart(std::size_t at) { return at; }
  void Text(std::size_t from, std::size_t to) {
    std::memcpy(out + kept, data + from, to - from);
    kept += to - from;
  }
  void EndLine() { out[kept++] = '\n'; }
};

void SyntaxCounter::Feed(const char* data, std::size_t size, const LineMasks& masks) {
  if (ended_ || size == 0) return;
  if (!splitter_.Skipping() && !AnyBit(masks.loneCrOrCtrlZ, 0, size)) {
    // Each line ends in LF or CR LF, and no CR ends the block: the splitter would leave the
    // bytes as they are, with the CR before an LF as no part of any line's text.
    Judge(data, size, masks);
    if (data[size - 1] == '\n') {
      splitter_ = LineSplitter();
    } else {
      splitter_.Resume(false);
    }
    return;
  }
  // A lone CR or a Ctrl-Z: the bytes are judged as the splitter leaves them, which is never
  // more than they are.
  SplitLines lines{data, scratch_.filtered.Bytes(size)};
  const std::uint64_t* const stops = masks.textStops;
  const bool goesOn = splitter_.Split(
      data, size,
      [stops, size](std::size_t from) {
        return FirstBit(from, size, [stops](std::size_t w) { return stops[w]; });
      },
      lines);
  std::memset(lines.out + lines.kept, 0, LineMaskPadding(0));
  JudgeScanned(lines.out, lines.kept, false);
  if (!goesOn) {
    ended_ = true;
    Finish();
  }
}

// Scans `size` bytes, followed by zeroed padding, and judges them; `last` when nothing follows.
void SyntaxCounter::JudgeScanned(const char* data, std::size_t size, bool last) {
  const LineMasks masks = scratch_.scanned.Scan(data, size, pattern_);
  if (!last) return Judge(data, size, masks);
  const std::size_t reached = std::min(Run(data, size, masks, 0, size, true), size);
  Remember(data, reached);
}

void SyntaxCounter::Judge(const char* data, std::size_t size, const LineMasks& masks) {
  if (size == 0) return;
  std::size_t pos = 0;
  if (!carry_.empty()) {
    // The carried bytes go first, with enough of this block for the rule they begin.
    const std::size_t take = std::min(size, std::max(2 * kLookahead, need_));
    const std::size_t carried = carry_.size();
    need_ = 0;
    char* const bytes = scratch_.joined.Bytes(carried + take);
    std::memcpy(bytes, carry_.data(), carried);
    std::memcpy(bytes + carried, data, take);
    carry_.clear();
    if (take == size) return JudgeScanned(bytes, carried + take, false);
    const std::size_t reached =
        Run(bytes, carried + take, scratch_.joinedMasks.Scan(bytes, carried + take, pattern_), 0,
            carried, false);
    if (reached < carried) {
      // The rule wants more still: all of it waits for the next block.
      Remember(bytes, reached);
      carry_.assign(bytes + reached, carried + take - reached);
      carry_.append(data + take, size - take);
      return;
    }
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
  size_ = size;
  last_ = last;
  if (fileStart_ && pos < limit) {
    // A byte order mark says how the text is written; it is no part of the first line's text.
    if (!last && size - pos < 3) return pos;
    fileStart_ = false;
    if (size - pos >= 3 && std::memcmp(data + pos, "\xEF\xBB\xBF", 3) == 0) pos += 3;
  }
  while (pos < limit) {
    if (checkLineStart_) {
      const std::size_t next = LineStartStep(data, pos, limit);
      if (next == kWait) return pos;
      if (next != pos || checkLineStart_) {
        pos = next;
        continue;
      }
    }
    switch (mode_) {
      case Mode::kCode: {
        const std::uint64_t* const code = masks.code;
        const std::size_t q =
            FirstBit(pos, limit, [code, lf](std::size_t w) { return code[w] | lf[w]; });
        if (!frames_.empty()) {
          // Code inside a literal: a bracket before the next marked byte opens or closes.
          const std::size_t bracket = NextBracket(data, pos, q);
          if (bracket < q) {
            if (AnyBit(masks.text, pos, bracket)) lineCode_ = true;
            pos = NestStep(data, bracket);
            break;
          }
        }
        if (AnyBit(masks.text, pos, q)) lineCode_ = true;
        if (q >= limit) return limit;
        if (data[q] == '\n') {
          EndLine();
          pos = q + 1;
          if (frames_.empty() && WholeLinesAllowed()) {
            // The lines up to the next byte that may open a comment or a literal.
            const std::size_t next =
                FirstBit(pos, limit, [code](std::size_t w) { return code[w]; });
            if (AnyBit(lf, pos, next)) {
              WholeLines(masks, pos, next);
              pos = next;
            }
          }
          continue;
        }
        if (!last && q + kLookahead > size) return q;
        const std::size_t next = CodeStep(data, q);
        if (next == kWait) return q;
        pos = next;
        break;
      }
      case Mode::kHeredoc:
      case Mode::kIndented: {
        // A line of the heredoc's or the block's text: code where it has any.
        const std::size_t q = FirstBit(pos, limit, [lf](std::size_t w) { return lf[w]; });
        if (AnyBit(masks.text, pos, q)) lineCode_ = true;
        if (q >= limit) return limit;
        EndLine();
        pos = q + 1;
        break;
      }
      case Mode::kLineComment: {
        if (embeddedIn_) {
          // A script's line comment ends at its closing tag too.
          const std::uint64_t* const code = masks.code;
          const std::size_t q =
              FirstBit(pos, limit, [code, lf](std::size_t w) { return code[w] | lf[w]; });
          if (q >= limit) return limit;
          if (data[q] != '\n') {
            if (!last && q + kLookahead > size) return q;
            pos = EmbeddedEnd(data, q) ? q : q + 1;
            break;
          }
          pos = q;
        }
        const std::size_t q = FirstBit(pos, limit, [lf](std::size_t w) { return lf[w]; });
        if (carried_ && AnyBit(masks.text, pos, q)) lineComment_ = true;
        if (q >= limit) return limit;
        carried_ = splices_ && (Before(data, q, 1) == '\\' ||
                                (Before(data, q, 1) == '\r' && Before(data, q, 2) == '\\'));
        if (!carried_) mode_ = Mode::kCode;
        EndLine();
        pos = q + 1;
        break;
      }
      case Mode::kQuoted: {
        std::size_t q = pos;
        while (q < limit && data[q] != '\n' && !QuotedByte(data[q])) ++q;
        if (AnyBit(masks.text, pos, q)) lineCode_ = true;
        if (q >= limit) return limit;
        if (data[q] == '\n') {
          if (!multiline_) mode_ = Mode::kCode;  // an unterminated regex ends with its line
          EndLine();
          pos = q + 1;
          break;
        }
        if (!last && q + kLookahead > size) return q;
        pos = QuotedStep(data, q);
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
          if (mode_ != Mode::kCode && WholeLinesAllowed()) {
            // The lines up to the next byte that may close, escape or nest.
            const std::size_t next = NextInner(masks, pos, limit, size);
            if (AnyBit(lf, pos, next)) {
              WholeLines(masks, pos, next);
              pos = next;
            }
          }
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
  const Language& language = *current_;
  if (language.codeEscape != 0 && data[q] == language.codeEscape) {
    lineCode_ = true;
    // A line end after it still ends the line.
    return q + (IsLineEnd(data[q + 1]) ? 1 : 2);
  }
  if (data[q] == '<' && (embeddedIn_ || !language.embedded.empty())) {
    if (embeddedIn_ && EmbeddedEnd(data, q)) return q;
    if (!language.embedded.empty() && !embeddedIn_) {
      const std::size_t next = EmbeddedStart(data, q);
      if (next != 0) return next;
    }
  }
  if (startTag_ && data[q] == '>') return EmbeddedBegin(q);
  for (const BlockComment& block : language.blockComments) {
    if (block.delimiting == Delimiting::kLineStartWord) continue;
    if (const std::size_t length = MatchBlock(data, q, block)) {
      return length == kWait ? kWait : q + length;
    }
  }
  for (const LineComment& comment : language.lineComments) {
    if (const std::size_t length = MatchLineComment(data, q, comment)) {
      mode_ = Mode::kLineComment;
      splices_ = comment.spliced;
      const bool shebang =
          firstLine_ && comment.marker == "#" && data[q + 1] == '!' && AtLineStart(data, q);
      (shebang ? lineCode_ : lineComment_) = true;
      return q + length;
    }
  }
  lineCode_ = true;
  for (const StringLiteral& literal : language.strings) {
    bool whole = false;
    const std::size_t length = MatchString(data, q, literal, whole);
    if (length == kWait) return kWait;
    if (length != 0) {
      if (!whole) OpenLiteral(literal);
      return q + length;
    }
  }
  return q + 1;
}

// Takes up a literal that MatchString() has found open at its opening.
void SyntaxCounter::OpenLiteral(const StringLiteral& literal) {
  switch (literal.delimiting) {
    case Delimiting::kPerlQuote:
    case Delimiting::kPercent:
    case Delimiting::kRegex:
      mode_ = Mode::kQuoted;
      break;
    default:
      mode_ = Mode::kString;
      break;
  }
  escape_ = literal.escape;
  multiline_ = literal.multiline;
  depth_ = 0;
  inClass_ = false;
  regexClasses_ = literal.delimiting == Delimiting::kRegex && !literal.multiline;
  doubled_ = literal.doubledClose;
  codeOpen_ = literal.codeOpen;
  codeClose_ = literal.codeClose;
}

// At a byte that may close or nest a block comment.
std::size_t SyntaxCounter::BlockStep(const char* data, std::size_t q) {
  if (embeddedIn_ && EmbeddedEnd(data, q)) return q;
  (directive_ ? lineCode_ : lineComment_) = true;
  if (!close_.empty() && StartsWith(data + q, close_) &&
      (!closeAtLineStart_ || AtLineStart(data, q))) {
    if (--depth_ == 0) {
      mode_ = closeAtLineStart_ ? Mode::kLineComment : Mode::kCode;
      splices_ = false;
    }
    return q + close_.size();
  }
  if (nests_ && StartsWith(data + q, nestOpen_)) {
    ++depth_;
    return q + nestOpen_.size();
  }
  return q + 1;
}

// At a byte that may close a literal, escape inside it or open code inside it.
std::size_t SyntaxCounter::StringStep(const char* data, std::size_t q) {
  if (embeddedIn_ && EmbeddedEnd(data, q)) return q;
  lineCode_ = true;
  if (escape_ != 0 && data[q] == escape_) {
    std::size_t next = q + 1;
    if (data[next] == '\r' && data[next + 1] == '\n') ++next;
    if (data[next] == '\n') EndLine();  // the literal goes on in the next line
    return next + 1;
  }
  if (StartsWith(data + q, close_)) {
    if (doubled_ && StartsWith(data + q + close_.size(), close_)) return q + 2 * close_.size();
    mode_ = Mode::kCode;
    return q + close_.size();
  }
  if (!codeOpen_.empty() && StartsWith(data + q, codeOpen_)) {
    frames_.push_back({close_, escape_, multiline_, doubled_, codeOpen_, codeClose_, 0});
    mode_ = Mode::kCode;
    return q + codeOpen_.size();
  }
  return q + 1;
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

// Asks for the bytes from `from` on and `more` past those there are: the rule there is tried
// again once they are joined.
std::size_t SyntaxCounter::Wait(std::size_t from, std::size_t more) {
  need_ = std::max(kLookahead, 2 * (size_ - from) + more);
  return kWait;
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
        mode_ == Mode::kIndented || !heredoc_.empty()) {
      kind = static_cast<char>(kind - 'a' + 'A');
    } else if (mode_ == Mode::kBlockComment) {
      kind = kind == 'c' ? '1' : kind == 'm' ? '2' : '3';
    }
    log_->push_back(kind);
  }
  firstLine_ = false;
  lineCode_ = lineComment_ = false;
  lineIndent_ = 0;
  // Most languages have no rule for a line's start: their lines go straight to the masks.
  checkLineStart_ = startRules_;
  if (opensLines_) OpenLines();
}

// A heredoc's or a block scalar's lines begin after the line that opened it, once it ends in
// code.
void SyntaxCounter::OpenLines() {
  if (mode_ == Mode::kCode) {
    if (!heredoc_.empty()) {
      mode_ = Mode::kHeredoc;
    } else if (blockScalar_) {
      mode_ = Mode::kIndented;
      blockIndent_ = 0;
    }
    if (mode_ != Mode::kCode) startRules_ = checkLineStart_ = true;
  }
  blockScalar_ = false;
  opensLines_ = !heredoc_.empty() && mode_ == Mode::kCode;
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
  // The last line, where it had no line end (a byte order mark alone is one).
  if (splitter_.InLine() && !splitter_.Skipping()) EndLine();
}

}  // namespace tallisk

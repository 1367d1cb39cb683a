// Stretches of a file where only line ends matter: in code between two bytes that may open
// something, inside a comment or a multi-line literal between two that may close it. Their
// lines are sorted a mask word at a time, not one by one.
#include "core/scan/line_sums.h"
#include "core/scan/mask_bits.h"
#include "core/syntax/syntax_counter.h"

namespace tallisk {

bool SyntaxCounter::WholeLinesAllowed() const {
  // A rule at each line's start, or lines a heredoc or a block scalar waits for, want each
  // line end seen.
  return !startRules_ && !opensLines_;
}

// The next byte from `pos` that may close, escape or nest in the current comment or literal. A
// comment that closes with two bytes, the second of which the code mask holds ("*/"), stops
// only where both stand, but in the last word, where the second may lie in the next block.
std::size_t SyntaxCounter::NextInner(const LineMasks& masks, std::size_t pos, std::size_t limit,
                                     std::size_t size) const {
  const std::uint64_t* const inner = masks.inner;
  const std::uint64_t* const code = masks.code;
  const std::size_t words = (size + 63) / 64;
  const bool pair = mode_ == Mode::kBlockComment && !nests_ && !embeddedIn_ && close_.size() >= 2 &&
                    codeByte_[static_cast<unsigned char>(close_[1])];
  if (!pair) return FirstBit(pos, limit, [inner](std::size_t w) { return inner[w]; });
  return FirstBit(pos, limit, [inner, code, words](std::size_t w) {
    return w + 1 < words ? inner[w] & (code[w] >> 1 | code[w + 1] << 63) : inner[w];
  });
}

void SyntaxCounter::WholeLines(const LineMasks& masks, std::size_t pos, std::size_t q) {
  const std::uint64_t* const lf = masks.lineFeed;
  const bool code = mode_ != Mode::kBlockComment || directive_;
  bool& seen = code ? lineCode_ : lineComment_;
  const std::size_t end = FirstBit(pos, q, [lf](std::size_t w) { return lf[w]; });
  if (AnyBit(masks.text, pos, end)) seen = true;
  if (end >= q) return;
  EndLine();
  // The lines after the first up to the last line end before `q`.
  const std::size_t from = end + 1;
  const std::size_t to = LastBit(lf, from, q) + 1;
  if (to > from) {
    // The bytes judged hold no lone CR and no Ctrl-Z: the splitter has left none.
    const LineSums sums = SumLines(masks, from, to, true, false);
    const std::int64_t withText = sums.lines - sums.blanks;
    (code ? kinds_.Code : kinds_.Comments) += withText;
    kinds_.Blanks += sums.blanks;
    if (log_) LogWholeLines(masks, from, to);
  }
  if (AnyBit(masks.text, to, q)) seen = true;
}

// The letters of the lines from `from` to `to` as EndLine() would write them.
void SyntaxCounter::LogWholeLines(const LineMasks& masks, std::size_t from, std::size_t to) {
  const std::uint64_t* const lf = masks.lineFeed;
  const bool upper = mode_ != Mode::kCode && mode_ != Mode::kBlockComment;
  for (std::size_t at = from; at < to;) {
    const std::size_t end = FirstBit(at, to, [lf](std::size_t w) { return lf[w]; });
    const bool text = AnyBit(masks.text, at, end);
    char kind = 'b';
    if (mode_ == Mode::kBlockComment) {
      kind = !text ? '3' : directive_ ? '1' : '2';
    } else if (text) {
      kind = 'c';
    }
    log_->push_back(upper ? static_cast<char>(kind - 'a' + 'A') : kind);
    at = end + 1;
  }
}

}  // namespace tallisk

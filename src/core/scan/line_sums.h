#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

#include "core/scan/line_masks.h"
#include "core/scan/mask_bits.h"

namespace tallisk {

// What a run of whole lines adds to a count.
struct LineSums {
  std::int64_t lines = 0;
  std::int64_t chars = 0;
  std::int64_t blanks = 0;
  std::int64_t comments = 0;
  std::int64_t hits = 0;
};

// Judges the whole lines from `pos`, a line start, to `end`, just after an LF, with no Ctrl-Z or
// lone CR between, a machine word of the masks at a time, as LineCounter judges a line. The
// candidates of the masks must have been confirmed as hits, and lie after their line's leading
// blanks or be dropped here; with `kJudged` false the openers, markers and candidates are not
// read. Always inlined, so that the caller's instruction set counts the bits (POPCNT where the
// caller is compiled for it).
//
// Per word, M holds the blanks that may lead a line (up to code 32, no line end) and A the line
// starts: M + A carries each start through its leading blanks to the line's first other byte, so
// the blanks it clears are the leading ones, and where it lands tells whether that byte is text
// or the line end of a blank line. In the same way B, every byte but the LFs, plus a mark carries
// the mark to the LF that ends its line: whether a line opens a comment (a mark at its first text
// byte, and the bytes cleared are its text), holds a marker, or holds a hit. A search text holds
// no line end, so a hit lies within its line.
template <bool kJudged>
[[gnu::always_inline]] inline LineSums SumWholeLines(const LineMasks& masks, std::size_t pos,
                                                     std::size_t end, bool blankLines) {
  const auto bitCount = [](std::uint64_t x) -> std::int64_t { return std::popcount(x); };
  LineSums sums;
  const std::size_t first = pos / 64, last = (end - 1) / 64;
  std::uint64_t carry = 0, startNext = std::uint64_t{1} << (pos % 64);
  std::uint64_t openCarry = 0, markerCarry = 0, hitCarry = 0;
  for (std::size_t w = first; w <= last; ++w) {
    std::uint64_t in = ~std::uint64_t{0};
    if (w == first) in &= ~std::uint64_t{0} << (pos % 64);
    if (w == last) in &= ~std::uint64_t{0} >> (63 - (end - 1) % 64);
    const std::uint64_t lf = masks.lineFeed[w] & in;
    const std::uint64_t content = in & ~masks.textStops[w];  // CRs here each come before an LF
    const std::uint64_t text = masks.text[w] & in;
    const std::uint64_t blank = content & ~text;
    const std::uint64_t starts = (startNext | (lf << 1)) & in;
    startNext = lf >> 63;
    const std::uint64_t sum = AddWithCarry(blank, starts, carry);
    const std::uint64_t firstText = sum & text;
    const std::uint64_t leading = blank & ~sum;
    const std::int64_t all = bitCount(lf), withText = bitCount(firstText);
    sums.lines += blankLines ? all : withText;
    sums.blanks += all - withText;
    sums.chars += bitCount(content & ~leading);
    if constexpr (!kJudged) continue;

    // Each mark is carried to its line's LF only where the word or a line carried into it holds
    // one: most words of source hold no opener, marker or hit, and a dense file mostly one kind.
    const std::uint64_t opens = firstText & masks.opener[w];
    const std::uint64_t markers = masks.marker[w] & in;
    const std::uint64_t hits = masks.candidate[w] & in & ~leading;
    const std::uint64_t body = in & ~lf;
    std::uint64_t commentEnds = 0;
    if ((opens | openCarry) != 0) {
      const std::uint64_t opened = AddWithCarry(body, opens, openCarry);
      commentEnds = opened & lf;
      const std::int64_t commentLines = bitCount(commentEnds);
      sums.lines -= commentLines;
      sums.chars -= bitCount(body & ~opened & content);
      sums.comments += commentLines;
    }
    if ((markers | markerCarry) != 0) {
      sums.comments += bitCount(AddWithCarry(body, markers, markerCarry) & lf & ~commentEnds);
    }
    if ((hits | hitCarry) != 0) {
      sums.hits += bitCount(AddWithCarry(body, hits, hitCarry) & lf & ~commentEnds);
    }
  }
  return sums;
}

}  // namespace tallisk

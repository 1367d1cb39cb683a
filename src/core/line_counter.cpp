#include "line_counter.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <string_view>

#include "comment_rules.h"
#include "mask_bits.h"
#include "platform/ascii_case.h"
#include "vector_unit.h"

namespace tallisk {

namespace {

// The eight bytes of `bytes` with A to Z turned into a to z, each byte on its own: a byte below
// 128 is upper case when adding 0x80 - 'A' sets its top bit and adding 0x80 - 'Z' - 1 does not.
static_assert(std::endian::native == std::endian::little, "a word's first byte is its lowest");
inline std::uint64_t LowerAscii8(std::uint64_t bytes) noexcept {
  constexpr std::uint64_t kOnes = 0x0101010101010101u, kTops = kOnes * 0x80;
  const std::uint64_t low = bytes & ~kTops;
  const std::uint64_t fromA = low + kOnes * (0x80 - 'A');
  const std::uint64_t pastZ = low + kOnes * (0x80 - 'Z' - 1);
  const std::uint64_t upper = fromA & ~pastZ & ~bytes & kTops;
  return bytes | (upper >> 2);
}

struct LineSums {
  std::int64_t lines = 0;
  std::int64_t chars = 0;
  std::int64_t blanks = 0;
  std::int64_t comments = 0;
  std::int64_t hits = 0;
};

// a + b + carry, with the carry out of bit 63 left in `carry` for the next word.
inline std::uint64_t AddWithCarry(std::uint64_t a, std::uint64_t b, std::uint64_t& carry) {
  std::uint64_t partial = 0, sum = 0;
  const bool over1 = __builtin_add_overflow(a, b, &partial);
  const bool over2 = __builtin_add_overflow(partial, carry, &sum);
  carry = over1 || over2;
  return sum;
}

// Judges the whole lines from `pos`, a line start, to `end`, just after an LF, with no Ctrl-Z or
// lone CR between, a machine word of the masks at a time.
//
// Per word, M holds the blanks that may lead a line (up to code 32, no line end) and A the line
// starts: M + A carries each start through its leading blanks to the line's first other byte, so
// the blanks it clears are the leading ones, and where it lands tells whether that byte is text
// or the line end of a blank line. In the same way B, every byte but the LFs, plus a mark carries
// the mark to the LF that ends its line: whether a line opens a comment (a mark at its first text
// byte, and the bytes cleared are its text), holds a marker, or holds a hit (a candidate that
// `isHit` confirms). A search text holds no line end, so a hit lies within its line.
template <bool kJudged, class BitCount, class IsHit>
inline LineSums SumWholeLines(const LineMasks& masks, std::size_t pos, std::size_t end,
                              bool blankLines, BitCount bitCount, IsHit isHit) {
  LineSums sums;
  const std::size_t first = pos / 64, last = (end - 1) / 64;
  std::uint64_t carry = 0, startNext = std::uint64_t{1} << (pos % 64);
  std::uint64_t openCarry = 0, markerCarry = 0, hitCarry = 0;
  for (std::size_t w = first; w <= last; ++w) {
    std::uint64_t in = ~std::uint64_t{0};
    if (w == first) in &= ~std::uint64_t{0} << (pos % 64);
    if (w == last) in &= ~std::uint64_t{0} >> (63 - (end - 1) % 64);
    const std::uint64_t lf = masks.lineFeed[w] & in;
    const std::uint64_t content = in & ~masks.special[w];  // CRs here each come before an LF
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

    const std::uint64_t body = in & ~lf;
    const std::uint64_t opened = AddWithCarry(body, firstText & masks.opener[w], openCarry);
    const std::uint64_t commentEnds = opened & lf;
    const std::uint64_t commentText = body & ~opened & content;

    const std::uint64_t markerEnds =
        AddWithCarry(body, masks.marker[w] & in, markerCarry) & lf & ~commentEnds;

    std::uint64_t hits = 0;
    for (std::uint64_t c = masks.candidate[w] & in & ~leading; c != 0; c &= c - 1) {
      const std::uint64_t bit = c & (~c + 1);
      if (isHit(w * 64 + static_cast<std::size_t>(std::countr_zero(c)))) hits |= bit;
    }
    const std::uint64_t hitEnds = AddWithCarry(body, hits, hitCarry) & lf & ~commentEnds;

    const std::int64_t commentLines = bitCount(commentEnds);
    sums.lines -= commentLines;
    sums.chars -= bitCount(commentText);
    sums.comments += commentLines + bitCount(markerEnds);
    sums.hits += bitCount(hitEnds);
  }
  return sums;
}

#if defined(__x86_64__)
// Baseline x86-64 has no POPCNT instruction: without this copy each count is a library call.
template <bool kJudged, class IsHit>
__attribute__((target("popcnt"))) LineSums SumWithPopcnt(const LineMasks& masks, std::size_t pos,
                                                         std::size_t end, bool blankLines,
                                                         IsHit isHit) {
  return SumWholeLines<kJudged>(
      masks, pos, end, blankLines, [](std::uint64_t x) { return __builtin_popcountll(x); }, isHit);
}
#endif

// With `kJudged` false, the masks of openers, markers and candidates are all 0 and not read.
template <bool kJudged, class IsHit>
LineSums SumLines(const LineMasks& masks, std::size_t pos, std::size_t end, bool blankLines,
                  IsHit isHit) {
#if defined(__x86_64__)
  static const bool popcnt = BestVectorUnit() >= VectorUnit::kSse4;
  if (popcnt) return SumWithPopcnt<kJudged>(masks, pos, end, blankLines, isHit);
#endif
  return SumWholeLines<kJudged>(
      masks, pos, end, blankLines, [](std::uint64_t x) { return std::popcount(x); }, isHit);
}

}  // namespace

LineCounter::LineCounter(const std::string& searchText, const CountOptions& options,
                         TCountStats& stats, SyntaxCounter* syntax)
    : options_(options), stats_(stats), syntax_(syntax) {
  if (syntax_) syntax_->AddToPattern(pattern_);
  const std::string_view marker = CommentMarker(options);
  pattern_.markerSize = marker.size();
  std::copy(marker.begin(), marker.end(), pattern_.marker);
  // A line's text holds no CR, LF or Ctrl-Z, so a search text with one finds nothing.
  if (searchText.find_first_of("\r\n\x1a") == std::string::npos) {
    search_.reserve(searchText.size());
    for (char c : searchText) search_.push_back(AsciiLower(c));
  }
  for (std::size_t i = 0; i < search_.size(); i += 8) {
    SearchWord word;
    for (std::size_t k = 0; k < 8 && i + k < search_.size(); ++k) {
      word.lowered |= std::uint64_t{static_cast<unsigned char>(search_[i + k])} << (8 * k);
      word.mask |= std::uint64_t{0xff} << (8 * k);
    }
    searchWords_.push_back(word);
  }
  if (!search_.empty()) {
    pattern_.searchSize = search_.size();
    pattern_.firstLower = search_.front();
    pattern_.firstUpper = AsciiUpper(search_.front());
    // The second byte the masks test is the last one that differs from the first, so that a
    // long run of the first byte yields no candidates at all; without one, the last byte.
    const std::size_t differs = search_.find_last_not_of(search_.front());
    pattern_.otherAt = differs == std::string::npos ? search_.size() - 1 : differs;
    pattern_.otherLower = search_[pattern_.otherAt];
    pattern_.otherUpper = AsciiUpper(search_[pattern_.otherAt]);
  }
  // Only where comment lines are not counted can a line's first bytes make it one.
  if (!options.countCommentLines) {
    pattern_.openLine = options.commentKinds[kLineComment];
    pattern_.openBlock = options.commentKinds[kBlockComment];
    pattern_.openBrace = options.commentKinds[kBraceComment];
  }
}

bool LineCounter::Feed(const char* data, std::size_t size) {
  if (phase_ == Phase::kEnded) return false;
  data_ = data;
  size_ = size;
  // The masks are needed for this block only: one buffer serves all of a thread's counters.
  static thread_local std::vector<std::uint64_t> maskWords;
  const std::size_t words = (size + 63) / 64;
  constexpr std::size_t kMasks = sizeof(LineMasks) / sizeof(std::uint64_t*);
  if (maskWords.size() < kMasks * words) maskWords.resize(kMasks * words);
  std::uint64_t* const w = maskWords.data();
  masks_ = LineMasks{w,
                     w + words,
                     w + 2 * words,
                     w + 3 * words,
                     w + 4 * words,
                     w + 5 * words,
                     w + 6 * words,
                     w + 7 * words,
                     w + 8 * words};
  ComputeLineMasks(data, size, pattern_, masks_);
  if (syntax_) syntax_->Feed(data, size, masks_);
  const std::size_t fedSize = size;
  if (DropLoneCrs()) {
    data = data_;
    size = size_;
    ComputeLineMasks(data, size, pattern_, masks_);
  }

  std::size_t pos = 0;
  while (pos < size) {
    if (phase_ == Phase::kLineStart) pos = WholeLines(pos);
    if (phase_ == Phase::kEnded) return false;
    if (pos >= size) break;
    if (phase_ == Phase::kAfterCr) {
      if (data[pos] == '\n') {
        EndLine();
        phase_ = Phase::kLineStart;
        ++pos;
        continue;
      }
      phase_ = Phase::kInLine;  // the lone CR is dropped
    } else if (phase_ == Phase::kLineStart) {
      if (EndsAt(pos)) return false;
      phase_ = Phase::kInLine;
    }

    const std::size_t stop = NextSpecial(pos);
    if (phase_ == Phase::kSkipping) {
      if (stop < size && data[stop] == '\n') phase_ = Phase::kLineStart;
      pos = stop + 1;
      continue;
    }
    if (stop > pos) Segment(pos, stop);
    if (stop == size) break;
    if (data[stop] == '\n') {
      EndLine();
      phase_ = Phase::kLineStart;
    } else if (data[stop] == '\r') {
      phase_ = Phase::kAfterCr;
    } else {
      EndLine();
      phase_ = Phase::kSkipping;
    }
    pos = stop + 1;
  }
  fed_ += static_cast<std::int64_t>(fedSize);
  return true;
}

// A lone CR is dropped from its line, so the block may as well be judged without it: then a line
// that lone CRs split (or a file of lines that end in CR alone, one line by the rules) goes the
// word-wise way. Kept are a CR at the block's end, which an LF may follow in the next block, and
// one before a Ctrl-Z, which would otherwise come to stand at a line start. Not done where this
// counter's part ends within the block, as the part's end is counted in the block's bytes.
// Returns whether a CR was dropped; data_ and size_ then hold the shortened copy.
bool LineCounter::DropLoneCrs() {
  if (stopAt_ - fed_ <= static_cast<std::int64_t>(size_)) return false;
  const char* const data = data_;
  const std::size_t size = size_;
  std::size_t from = 0, kept = 0;
  for (std::size_t at = NextBit(masks_.rare, 0, size); at < size;
       at = NextBit(masks_.rare, at + 1, size)) {
    if (data[at] != '\r' || at + 1 == size || data[at + 1] == 26) continue;
    if (from == 0 && kept == 0) {
      if (compacted_.size() < size + Padding()) compacted_.resize(size + Padding());
    }
    std::memcpy(compacted_.data() + kept, data + from, at - from);
    kept += at - from;
    from = at + 1;
  }
  if (from == 0) return false;
  std::memcpy(compacted_.data() + kept, data + from, size - from);
  kept += size - from;
  std::memset(compacted_.data() + kept, 0, Padding());
  data_ = compacted_.data();
  size_ = kept;
  return true;
}

// Whether the file, or this counter's part of it, ends at the line that starts at `lineStart`.
inline bool LineCounter::EndsAt(std::size_t lineStart) {
  if (fed_ + static_cast<std::int64_t>(lineStart) >= stopAt_) {
    phase_ = Phase::kEnded;
  } else if (data_[lineStart] == 26) {
    phase_ = Phase::kEnded;
    endedByCtrlZ_ = true;
  }
  return phase_ == Phase::kEnded;
}

// Judges the lines that lie whole in the block from `pos` on, a line start, ending at LF or
// CR LF with no other CR or Ctrl-Z in them: nearly every line of a source file. Returns where
// the first line that needs the careful path begins.
std::size_t LineCounter::WholeLines(std::size_t pos) {
  const char* const data = data_;
  const std::size_t size = size_;
  pos = WordLines(pos);
  while (pos < size) {
    if (EndsAt(pos)) return size;
    const std::size_t stop = NextSpecial(pos);
    std::size_t end = stop, next = stop + 1;
    if (stop == size) return pos;
    if (data[stop] != '\n') {
      if (data[stop] != '\r' || stop + 1 >= size || data[stop + 1] != '\n') return pos;
      next = stop + 2;
    }
    JudgeLine(pos, end);
    pos = next;
  }
  return pos;
}

// Judges the whole lines from `pos` on, a line start, up to the last LF before the first Ctrl-Z
// or lone CR, a machine word of the masks at a time; returns where it stopped.
std::size_t LineCounter::WordLines(std::size_t pos) {
  // A part's end inside this block is left to the line-by-line path.
  if (stopAt_ - fed_ <= static_cast<std::int64_t>(size_)) return pos;
  const std::size_t rare = NextBit(masks_.rare, pos, size_);
  const std::size_t end = LastLineFeed(pos, rare) + 1;
  if (end <= pos) return pos;
  const auto isHit = [this](std::size_t at) { return MatchesAt(at); };
  const bool judged = pattern_.markerSize > 0 || pattern_.searchSize > 0;
  const LineSums sums = judged ? SumLines<true>(masks_, pos, end, options_.countBlankLines, isHit)
                               : SumLines<false>(masks_, pos, end, options_.countBlankLines, isHit);
  stats_.Lines += sums.lines;
  stats_.Chars += sums.chars;
  stats_.Blanks += sums.blanks;
  stats_.Comments += sums.comments;
  stats_.SearchHits += sums.hits;
  return end;
}

// The first bit of `mask` at or after `from` and before `to`; `to` when there is none.
std::size_t LineCounter::NextBit(const std::uint64_t* mask, std::size_t from,
                                 std::size_t to) const noexcept {
  return FirstBit(from, to, [mask](std::size_t w) { return mask[w]; });
}

// The last LF at or after `from` and before `to`; `from` - 1 when there is none.
std::size_t LineCounter::LastLineFeed(std::size_t from, std::size_t to) const noexcept {
  if (from >= to) return from - 1;
  for (std::size_t w = (to - 1) / 64 + 1; w-- > from / 64;) {
    std::uint64_t bits = masks_.lineFeed[w];
    if (w == (to - 1) / 64) bits &= ~std::uint64_t{0} >> (63 - (to - 1) % 64);
    if (w == from / 64) bits &= ~std::uint64_t{0} << (from % 64);
    if (bits != 0) return w * 64 + 63 - static_cast<std::size_t>(std::countl_zero(bits));
  }
  return from - 1;
}

inline void LineCounter::JudgeLine(std::size_t from, std::size_t to) {
  const char* const data = data_;
  from = NextText(from, to);
  const std::size_t length = to - from;
  if (length == 0) {
    ++stats_.Blanks;
    if (options_.countBlankLines) ++stats_.Lines;  // an empty prefix opens no comment
    return;
  }
  if (!options_.countCommentLines &&
      IsCommentStart(std::string_view(data + from, std::min<std::size_t>(length, 2)), options_)) {
    ++stats_.Comments;
    return;
  }
  if (!search_.empty() && FindCandidate(from, to)) ++stats_.SearchHits;
  ++stats_.Lines;
  stats_.Chars += static_cast<std::int64_t>(length);
  if (pattern_.markerSize > 0 && AnyBit(masks_.marker, from, to)) ++stats_.Comments;
}

void LineCounter::Finish() {
  if (syntax_) syntax_->Finish();
  if (phase_ == Phase::kInLine || phase_ == Phase::kAfterCr) EndLine();
  phase_ = Phase::kEnded;
}

inline std::size_t LineCounter::NextSpecial(std::size_t from) const noexcept {
  return NextBit(masks_.special, from, size_);
}

// The first byte from `from` on, before `to`, that is no leading blank; `to` when there is none.
inline std::size_t LineCounter::NextText(std::size_t from, std::size_t to) const noexcept {
  return NextBit(masks_.text, from, to);
}

inline bool LineCounter::AnyBit(const std::uint64_t* mask, std::size_t from,
                                std::size_t to) const noexcept {
  if (from >= to) return false;
  std::size_t w = from / 64;
  const std::size_t last = (to - 1) / 64;
  std::uint64_t bits = mask[w] & (~std::uint64_t{0} << (from % 64));
  for (;;) {
    if (w == last) return (bits & (~std::uint64_t{0} >> (63 - (to - 1) % 64))) != 0;
    if (bits != 0) return true;
    bits = mask[++w];
  }
}

// `from` to `to` is more of the current line's text, free of CR, LF and Ctrl-Z.
void LineCounter::Segment(std::size_t from, std::size_t to) {
  const char* const data = data_;
  if (stripping_) {
    from = NextText(from, to);
    if (from == to) return;
    stripping_ = false;
  }
  const bool continuing = length_ > 0;
  for (std::size_t i = from; prefixSize_ < 2 && i < to; ++i) prefix_[prefixSize_++] = data[i];
  length_ += static_cast<std::int64_t>(to - from);

  if (pattern_.markerSize > 0 && !markerFound_) {
    markerFound_ = (continuing && pattern_.markerSize == 2 && lastByte_ == pattern_.marker[0] &&
                    data[from] == pattern_.marker[1]) ||
                   AnyBit(masks_.marker, from, to);
    lastByte_ = data[to - 1];
  }
  if (!search_.empty() && !searchFound_) {
    searchFound_ = (continuing && FindAcross(from, to)) || FindCandidate(from, to);
    // Only a line that goes on past a CR or the block's end needs its tail again.
    if (!searchFound_ && (to == size_ || data[to] == '\r')) KeepTail(from, to);
  }
}

bool LineCounter::FindCandidate(std::size_t from, std::size_t to) const noexcept {
  const std::size_t m = search_.size();
  if (to - from < m) return false;
  const std::size_t end = to - m + 1;  // candidates start before this
  std::size_t w = from / 64;
  std::uint64_t bits = masks_.candidate[w] & (~std::uint64_t{0} << (from % 64));
  for (;;) {
    while (bits != 0) {
      const std::size_t at = w * 64 + static_cast<std::size_t>(std::countr_zero(bits));
      if (at >= end) return false;
      bits &= bits - 1;
      if (MatchesAt(at)) return true;
    }
    if (++w * 64 >= end) return false;
    bits = masks_.candidate[w];
  }
}

// Whether the search text stands at `at`, compared eight bytes at a time; the padding after the
// block keeps the last load readable.
inline bool LineCounter::MatchesAt(std::size_t at) const noexcept {
  const char* p = data_ + at;
  for (const SearchWord& word : searchWords_) {
    std::uint64_t bytes = 0;
    std::memcpy(&bytes, p, sizeof bytes);
    if (((LowerAscii8(bytes) ^ word.lowered) & word.mask) != 0) return false;
    p += sizeof bytes;
  }
  return true;
}

// A hit that begins in the tail kept from earlier pieces of the line and ends in this one.
bool LineCounter::FindAcross(std::size_t from, std::size_t to) const noexcept {
  if (tail_.empty()) return false;
  const std::size_t m = search_.size();
  const std::size_t take = std::min(m - 1, to - from);
  for (std::size_t start = 0; start < tail_.size(); ++start) {
    const std::size_t fromTail = tail_.size() - start;
    if (fromTail + take < m) break;
    bool match = tail_.compare(start, fromTail, search_, 0, fromTail) == 0;
    for (std::size_t i = fromTail; match && i < m; ++i) {
      match = AsciiLower(data_[from + i - fromTail]) == search_[i];
    }
    if (match) return true;
  }
  return false;
}

void LineCounter::KeepTail(std::size_t from, std::size_t to) {
  const std::size_t keep = search_.size() - 1;
  if (to - from >= keep) {
    tail_.clear();
    from = to - keep;
  } else if (tail_.size() + (to - from) > keep) {
    tail_.erase(0, tail_.size() + (to - from) - keep);
  }
  for (std::size_t i = from; i < to; ++i) tail_.push_back(AsciiLower(data_[i]));
}

void LineCounter::EndLine() {
  if (length_ == 0) ++stats_.Blanks;
  if (length_ > 0 || options_.countBlankLines) {
    if (!options_.countCommentLines &&
        IsCommentStart(std::string_view(prefix_, prefixSize_), options_)) {
      ++stats_.Comments;
    } else {
      if (searchFound_) ++stats_.SearchHits;
      ++stats_.Lines;
      stats_.Chars += length_;
      if (markerFound_) ++stats_.Comments;
    }
  }
  stripping_ = true;
  length_ = 0;
  prefixSize_ = 0;
  lastByte_ = 0;
  markerFound_ = false;
  searchFound_ = false;
  tail_.clear();
}

}  // namespace tallisk

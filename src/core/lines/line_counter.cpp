#include "core/lines/line_counter.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <string_view>

#include "core/lines/comment_rules.h"
#include "core/scan/line_sums.h"
#include "core/scan/mask_bits.h"
#include "platform/ascii_case.h"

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

}  // namespace

LineCounter::LineCounter(const CountOptions& options, TCountStats& stats, BlockFollower* follower,
                         std::vector<std::uint64_t>* maskWords)
    : options_(options),
      stats_(stats),
      follower_(follower),
      maskWords_(maskWords ? *maskWords : ownMaskWords_) {
  if (follower_) follower_->AddToPattern(pattern_);
  const std::string_view marker = CommentMarker(options);
  pattern_.markerSize = marker.size();
  std::copy(marker.begin(), marker.end(), pattern_.marker);
  // A line's text holds no CR, LF or Ctrl-Z, so a search text with one finds nothing.
  const std::string& searchText = options.search;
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
    // The scan compares a short search text in full, so its candidates are its hits; a 0 byte
    // would match the zeroed padding after a block.
    if (search_.find('\0') == std::string::npos) {
      pattern_.confirmSize = std::min(search_.size(), kConfirmBytes);
      for (std::size_t i = 0; i < pattern_.confirmSize; ++i) {
        pattern_.confirmLower[i] = search_[i];
        pattern_.confirmUpper[i] = AsciiUpper(search_[i]);
      }
    }
    candidatesAreHits_ = pattern_.confirmSize == search_.size();
  }
  // Only where comment lines are not counted can a line's first bytes make it one.
  if (!options.countCommentLines) {
    pattern_.openLine = options.commentKinds[kLineComment];
    pattern_.openBlock = options.commentKinds[kBlockComment];
    pattern_.openBrace = options.commentKinds[kBraceComment];
  }
}

// What the splitter tells the counter: each line start is offered to the block fast path first.
struct LineCounter::SplitLines {
  LineCounter& counter;

  std::size_t LineStart(std::size_t at) { return counter.JudgeLinesInBlock(at); }
  void Text(std::size_t from, std::size_t to) { counter.Segment(from, to); }
  void EndLine() { counter.EndLine(); }
};

bool LineCounter::Feed(const char* data, std::size_t size) {
  if (ended_) return false;
  data_ = data;
  size_ = size;
  masks_ = MasksIn(maskWords_, size);  // needed for this block only
  ScanBlock();
  SplitLines lines{*this};
  if (!splitter_.Split(
          data_, size_, [this](std::size_t from) { return NextTextStop(from); }, lines)) {
    endedByCtrlZ_ = ended_ = true;
  }
  return !ended_;
}

// Computes the block's masks, and drops its lone CRs: data_ and size_ then hold the shortened
// copy, which the masks are of.
void LineCounter::ScanBlock() {
  bool dropped = false;
  if (crsBefore_ && !follower_) {
    // The block before had lone CRs, as most blocks of a file of CR-ended lines do: they are
    // looked for alone first, so that the whole scan runs once, on the shortened block.
    ComputeLoneCrs(data_, size_, masks_.loneCrOrCtrlZ);
    dropped = DropLoneCrs();
    ComputeLineMasks(data_, size_, pattern_, masks_);
  } else {
    ComputeLineMasks(data_, size_, pattern_, masks_);
    if (follower_) follower_->Feed(data_, size_, masks_);
    dropped = DropLoneCrs();
    if (dropped) ComputeLineMasks(data_, size_, pattern_, masks_);
  }
  crsBefore_ = dropped;
}

// A lone CR is dropped from its line, so the block may as well be judged without it: then a line
// that lone CRs split (or a file of lines that end in CR alone, one line by the rules) goes the
// word-wise way. Kept are a CR at the block's end, which an LF may follow in the next block, and
// one before a Ctrl-Z, which would otherwise come to stand at a line start. Returns whether a CR
// was dropped; data_ and size_ then hold the shortened copy.
bool LineCounter::DropLoneCrs() {
  const char* const data = data_;
  const std::size_t size = size_;
  std::size_t from = 0, kept = 0;
  char* out = nullptr;
  for (std::size_t w = 0; w * 64 < size; ++w) {
    for (std::uint64_t bits = masks_.loneCrOrCtrlZ[w]; bits != 0; bits &= bits - 1) {
      const std::size_t at = w * 64 + static_cast<std::size_t>(std::countr_zero(bits));
      if (data[at] != '\r' || at + 1 >= size || data[at + 1] == 26) continue;
      if (!out) {
        if (compacted_.size() < size + Padding()) compacted_.resize(size + Padding());
        out = compacted_.data();
      }
      // Where lone CRs end the lines the stretches between them are short: they are copied
      // sixteen bytes at a time, reading into the block's padding and writing into the copy's.
      for (std::size_t i = from; i < at; i += 16)
        std::memcpy(out + kept + (i - from), data + i, 16);
      kept += at - from;
      from = at + 1;
    }
  }
  if (!out) return false;
  std::memcpy(out + kept, data + from, size - from);
  kept += size - from;
  std::memset(compacted_.data() + kept, 0, Padding());
  data_ = compacted_.data();
  size_ = kept;
  return true;
}

// Judges the lines that lie whole in the block from `pos` on, a line start, ending at LF or
// CR LF with no other CR or Ctrl-Z in them: nearly every line of a source file. Returns where
// the first line that needs the careful path begins.
std::size_t LineCounter::JudgeLinesInBlock(std::size_t pos) {
  const char* const data = data_;
  const std::size_t size = size_;
  pos = SumLinesByWord(pos);
  while (pos < size) {
    const std::size_t stop = NextTextStop(pos);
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
std::size_t LineCounter::SumLinesByWord(std::size_t pos) {
  const std::size_t careful = NextBit(masks_.loneCrOrCtrlZ, pos, size_);
  const std::size_t end = LastBit(masks_.lineFeed, pos, careful) + 1;
  if (end <= pos) return pos;
  // Candidates are cut down to the hits here, so that the word sums need not compare text.
  if (!candidatesAreHits_) {
    std::uint64_t* const candidate = masks_.candidate;
    for (std::size_t at = NextBit(candidate, pos, end); at < end;
         at = NextBit(candidate, at + 1, end)) {
      if (!MatchesAt(at)) candidate[at / 64] &= ~(std::uint64_t{1} << (at % 64));
    }
  }
  const bool judged = pattern_.markerSize > 0 || pattern_.searchSize > 0;
  const LineSums sums = SumLines(masks_, pos, end, options_.countBlankLines, judged);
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

// The one rule that judges a line, given its text after the leading blanks: `length` bytes that
// begin with `prefix` (its first two, or all of a shorter text); `hit` and `marker` tell,
// when asked, whether the text holds the search text and the comment marker. The word sums
// (SumWholeLines) apply the same rule to many lines at once.
template <class Hit, class Marker>
inline void LineCounter::CountLine(std::int64_t length, std::string_view prefix, Hit hit,
                                   Marker marker) {
  if (length == 0) {
    ++stats_.Blanks;
    if (options_.countBlankLines) ++stats_.Lines;  // an empty prefix opens no comment
    return;
  }
  if (!options_.countCommentLines && IsCommentStart(prefix, options_)) {
    ++stats_.Comments;
    return;
  }
  if (hit()) ++stats_.SearchHits;
  ++stats_.Lines;
  stats_.Chars += length;
  if (marker()) ++stats_.Comments;
}

// Judges the line from `from` to `to`, its LF or the CR before it, that lies whole in the block.
inline void LineCounter::JudgeLine(std::size_t from, std::size_t to) {
  from = NextText(from, to);
  const std::size_t length = to - from;
  CountLine(
      static_cast<std::int64_t>(length),
      std::string_view(data_ + from, std::min<std::size_t>(length, 2)),
      [&] { return !search_.empty() && FindCandidate(from, to); },
      [&] { return pattern_.markerSize > 0 && AnyBit(masks_.marker, from, to); });
}

void LineCounter::Finish() {
  if (follower_) follower_->Finish();
  if (!ended_) {
    SplitLines lines{*this};
    splitter_.Finish(lines);
  }
  ended_ = true;
}

inline std::size_t LineCounter::NextTextStop(std::size_t from) const noexcept {
  return NextBit(masks_.textStops, from, size_);
}

// The first byte from `from` on, before `to`, that is no leading blank; `to` when there is none.
inline std::size_t LineCounter::NextText(std::size_t from, std::size_t to) const noexcept {
  return NextBit(masks_.text, from, to);
}

// `from` to `to` is more of the current line's text, free of CR, LF and Ctrl-Z.
void LineCounter::Segment(std::size_t from, std::size_t to) {
  const char* const data = data_;
  if (line_.stripping) {
    from = NextText(from, to);
    if (from == to) return;
    line_.stripping = false;
  }
  const bool continuing = line_.length > 0;
  for (std::size_t i = from; line_.prefixSize < 2 && i < to; ++i)
    line_.prefix[line_.prefixSize++] = data[i];
  line_.length += static_cast<std::int64_t>(to - from);

  if (pattern_.markerSize > 0 && !line_.markerFound) {
    line_.markerFound =
        (continuing && pattern_.markerSize == 2 && line_.lastByte == pattern_.marker[0] &&
         data[from] == pattern_.marker[1]) ||
        AnyBit(masks_.marker, from, to);
    line_.lastByte = data[to - 1];
  }
  if (!search_.empty() && !line_.searchFound) {
    line_.searchFound = (continuing && FindAcross(from, to)) || FindCandidate(from, to);
    // Only a line that goes on past a CR or the block's end needs its tail again.
    if (!line_.searchFound && (to == size_ || data[to] == '\r')) KeepTail(from, to);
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
      if (candidatesAreHits_ || MatchesAt(at)) return true;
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

// Whether the search text begins in `tail`, the line's last bytes so far (lowered), and runs on
// into the `take` bytes that follow it, which `next(i)` gives lowered.
template <class Next>
bool LineCounter::HitAcross(const std::string& tail, std::size_t take, Next next) const {
  const std::size_t m = search_.size();
  for (std::size_t start = 0; start < tail.size(); ++start) {
    const std::size_t fromTail = tail.size() - start;
    if (fromTail + take < m) break;
    bool match = tail.compare(start, fromTail, search_, 0, fromTail) == 0;
    for (std::size_t i = fromTail; match && i < m; ++i) match = next(i - fromTail) == search_[i];
    if (match) return true;
  }
  return false;
}

// A hit that begins in the tail kept from earlier pieces of the line and ends in this one.
bool LineCounter::FindAcross(std::size_t from, std::size_t to) const noexcept {
  return HitAcross(line_.tail, std::min(search_.size() - 1, to - from),
                   [&](std::size_t i) { return AsciiLower(data_[from + i]); });
}

void LineCounter::KeepTail(std::size_t from, std::size_t to) {
  const std::size_t keep = search_.size() - 1;
  if (to - from >= keep) {
    line_.tail.clear();
    from = to - keep;
  } else if (line_.tail.size() + (to - from) > keep) {
    line_.tail.erase(0, line_.tail.size() + (to - from) - keep);
  }
  for (std::size_t i = from; i < to; ++i) line_.tail.push_back(AsciiLower(data_[i]));
}

void LineCounter::Resume(const OpenLine& line) {
  splitter_.Resume(line.skipping);
  line_ = line.text;
}

std::optional<LineCounter::OpenLine> LineCounter::Cut() const {
  if (!splitter_.InLine()) return std::nullopt;
  return OpenLine{splitter_.Skipping(), line_};
}

LineCounter::OpenLine LineCounter::InText() {
  OpenLine line;
  line.text.stripping = false;
  line.text.length = 1;  // so that Carry() takes the piece's text as length - 1
  line.text.prefixSize = 2;
  return line;
}

bool LineCounter::Carry(OpenLine& line, const OpenLine& piece, std::int64_t pieceBytes,
                        std::string_view pieceStart) const {
  // A Ctrl-Z has ended the line's text: the rest up to its LF is skipped, whatever it holds.
  if (pieceBytes == 0 || line.skipping) return true;
  LineText& text = line.text;
  const LineText& more = piece.text;
  if (text.stripping || piece.skipping) return false;
  const std::int64_t added = more.length - 1;
  if (added == 0) return true;  // lone CRs only
  if (!search_.empty() && !text.searchFound) {
    text.searchFound =
        more.searchFound || HitAcross(text.tail, std::min(search_.size() - 1, pieceStart.size()),
                                      [&](std::size_t i) { return AsciiLower(pieceStart[i]); });
    text.tail += more.tail;
    if (text.tail.size() > search_.size() - 1) {
      text.tail.erase(0, text.tail.size() - (search_.size() - 1));
    }
  }
  if (pattern_.markerSize > 0 && !text.markerFound) {
    text.markerFound =
        more.markerFound || (pattern_.markerSize == 2 && text.lastByte == pattern_.marker[0] &&
                             pieceStart.front() == pattern_.marker[1]);
    text.lastByte = more.lastByte;
  }
  for (char c : pieceStart) {
    if (text.prefixSize == 2) break;
    text.prefix[text.prefixSize++] = c;
  }
  text.length += added;
  return true;
}

void LineCounter::EndLine() {
  CountLine(
      line_.length, std::string_view(line_.prefix, line_.prefixSize),
      [this] { return line_.searchFound; }, [this] { return line_.markerFound; });
  line_.stripping = true;
  line_.length = 0;
  line_.prefixSize = 0;
  line_.lastByte = 0;
  line_.markerFound = false;
  line_.searchFound = false;
  line_.tail.clear();
}

}  // namespace tallisk

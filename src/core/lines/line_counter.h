#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/lines/line_splitter.h"
#include "core/model/count_options.h"
#include "core/model/count_stats.h"
#include "core/scan/block_follower.h"
#include "core/scan/line_masks.h"

namespace tallisk {

// Judges the lines of one file as its blocks stream past and adds them to a TCountStats.
//
// Lines are split as LineSplitter splits them. Each line is stripped of its leading bytes up to
// code 32 and then counted, taken as a comment, searched (A to Z in either case) and measured by
// the options. Nothing of a line is copied: whole blocks are scanned for line ends, markers and
// the search text's first and last byte, and each line is settled from those masks.
class LineCounter {
 public:
  // What is known of the line being judged: its text so far.
  struct LineText {
    bool stripping = true;  // nothing but leading blanks so far
    std::int64_t length = 0;
    char prefix[2] = {};
    std::size_t prefixSize = 0;
    char lastByte = 0;
    bool markerFound = false;
    bool searchFound = false;
    std::string tail;  // the last searchSize - 1 bytes so far, lowered, while not found
  };

  // A line that the end of the bytes fed cut, as a counter leaves it and another takes it up:
  // so that the parts of one file, counted apart, can carry a line across their borders.
  struct OpenLine {
    bool skipping = false;  // a Ctrl-Z has ended its text
    LineText text;
  };

  // `follower`, when given, is fed the same blocks with their masks. A block's masks are made in
  // `maskWords` where given (a counting thread's, kept from file to file), else in words of the
  // counter's own.
  LineCounter(const CountOptions& options, TCountStats& stats, BlockFollower* follower = nullptr,
              std::vector<std::uint64_t>* maskWords = nullptr);

  // Bytes the caller must leave readable and zeroed after each block handed to Feed().
  std::size_t Padding() const noexcept { return LineMaskPadding(search_.size()); }

  // Judges the next `size` bytes of the file. Returns false once a Ctrl-Z at the start of a line
  // has ended the file; nothing more need be fed then.
  bool Feed(const char* data, std::size_t size);

  // Counts a last line that had no line end.
  void Finish();

  // Whether a Ctrl-Z at the start of a line ended the file.
  bool EndedByCtrlZ() const noexcept { return endedByCtrlZ_; }

  // Takes up `line` before the first Feed(): the bytes fed go on with it.
  void Resume(const OpenLine& line);

  // The line that the bytes fed so far end inside, in place of Finish(); none when they end at
  // a line start (or the file has ended).
  std::optional<OpenLine> Cut() const;

  // Carries `line` on over `piece`: the bytes that follow it, up to the next LF or a part's end,
  // as a counter that resumed InText() left them. `pieceBytes` is their number and `pieceStart`
  // their first searchSize - 1 bytes (at least 2 where there are) without CRs. Returns false
  // where only counting the bytes again from `line` tells: while `line` is still in its leading
  // blanks, or when the piece holds a Ctrl-Z.
  bool Carry(OpenLine& line, const OpenLine& piece, std::int64_t pieceBytes,
             std::string_view pieceStart) const;

  // The state from which Carry() takes a piece: inside a line's text, past its prefix, with
  // nothing found and nothing kept.
  static OpenLine InText();

  // How many bytes of a piece's start Carry() needs.
  std::size_t PieceStartSize() const noexcept {
    return std::max<std::size_t>(search_.size(), 3) - 1;
  }

 private:
  struct SplitLines;

  void ScanBlock();
  bool DropLoneCrs();
  std::size_t JudgeLinesInBlock(std::size_t pos);
  std::size_t SumLinesByWord(std::size_t pos);
  std::size_t NextBit(const std::uint64_t* mask, std::size_t from, std::size_t to) const noexcept;
  template <class Hit, class Marker>
  void CountLine(std::int64_t length, std::string_view prefix, Hit hit, Marker marker);
  void JudgeLine(std::size_t from, std::size_t to);
  std::size_t NextTextStop(std::size_t from) const noexcept;
  std::size_t NextText(std::size_t from, std::size_t to) const noexcept;
  void Segment(std::size_t from, std::size_t to);
  bool FindCandidate(std::size_t from, std::size_t to) const noexcept;
  bool MatchesAt(std::size_t at) const noexcept;
  bool FindAcross(std::size_t from, std::size_t to) const noexcept;
  template <class Next>
  bool HitAcross(const std::string& tail, std::size_t take, Next next) const;
  void KeepTail(std::size_t from, std::size_t to);
  void EndLine();

  const CountOptions& options_;
  TCountStats& stats_;
  BlockFollower* const follower_;
  std::vector<std::uint64_t> ownMaskWords_;
  std::vector<std::uint64_t>& maskWords_;
  MaskPattern pattern_;
  std::string search_;  // lowered
  // The lowered search text in little-endian words of eight bytes, the last one masked.
  struct SearchWord {
    std::uint64_t lowered = 0, mask = 0;
  };
  std::vector<SearchWord> searchWords_;
  bool candidatesAreHits_ = false;  // the scan has compared the whole search text

  // The block being judged and its masks, valid during Feed() only.
  const char* data_ = nullptr;
  std::size_t size_ = 0;
  LineMasks masks_{};
  std::vector<char> compacted_;  // the block without its lone CRs, when it had some
  bool crsBefore_ = false;       // the block before had lone CRs

  bool ended_ = false;  // by a Ctrl-Z or Finish()
  bool endedByCtrlZ_ = false;

  // The line being judged.
  LineSplitter splitter_;
  LineText line_;
};

}  // namespace tallisk

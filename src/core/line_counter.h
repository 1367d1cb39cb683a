#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "count_options.h"
#include "count_stats.h"
#include "line_masks.h"
#include "syntax_counter.h"

namespace tallisk {

// Judges the lines of one file as its blocks stream past and adds them to a TCountStats.
//
// A line ends at LF or CR LF; a CR not followed by LF is dropped; byte 26 (Ctrl-Z) at the first
// byte of a line ends the file, inside a line it ends the line's text and the rest up to the line
// end is skipped; a last line without its end still counts. Each line is stripped of its leading
// bytes up to code 32 and then counted, taken as a comment, searched (A to Z in either case) and
// measured by the options. Nothing of a line is copied: whole blocks are scanned for line ends,
// markers and the search text's first and last byte, and each line is settled from those masks.
class LineCounter {
 public:
  // `syntax`, when given, is fed the same blocks with their masks. A block's masks are made in
  // `maskWords` where given (a counting thread's, kept from file to file), else in words of the
  // counter's own.
  LineCounter(const std::string& searchText, const CountOptions& options, TCountStats& stats,
              SyntaxCounter* syntax = nullptr, std::vector<std::uint64_t>* maskWords = nullptr);

  // Bytes the caller must leave readable and zeroed after each block handed to Feed().
  std::size_t Padding() const noexcept { return LineMaskPadding(search_.size()); }

  // Judges the next `size` bytes of the file. Returns false once a Ctrl-Z at the start of a line
  // has ended the file; nothing more need be fed then.
  bool Feed(const char* data, std::size_t size);

  // Counts a last line that had no line end.
  void Finish();

  // Stops before the first line that starts `bytes` or more after the first byte fed, so that
  // several counters can share one file, each taking the lines that start in its part.
  void StopAt(std::int64_t bytes) noexcept { stopAt_ = bytes; }

  // Whether a Ctrl-Z at the start of a line ended the file.
  bool EndedByCtrlZ() const noexcept { return endedByCtrlZ_; }

 private:
  enum class Phase { kLineStart, kInLine, kAfterCr, kSkipping, kEnded };

  bool DropLoneCrs();
  std::size_t WholeLines(std::size_t pos);
  std::size_t WordLines(std::size_t pos);
  std::size_t NextBit(const std::uint64_t* mask, std::size_t from, std::size_t to) const noexcept;
  bool EndsAt(std::size_t lineStart);
  template <class Hit, class Marker>
  void CountLine(std::int64_t length, std::string_view prefix, Hit hit, Marker marker);
  void JudgeLine(std::size_t from, std::size_t to);
  std::size_t NextSpecial(std::size_t from) const noexcept;
  std::size_t NextText(std::size_t from, std::size_t to) const noexcept;
  void Segment(std::size_t from, std::size_t to);
  bool FindCandidate(std::size_t from, std::size_t to) const noexcept;
  bool MatchesAt(std::size_t at) const noexcept;
  bool FindAcross(std::size_t from, std::size_t to) const noexcept;
  void KeepTail(std::size_t from, std::size_t to);
  void EndLine();

  const CountOptions& options_;
  TCountStats& stats_;
  SyntaxCounter* const syntax_;
  std::vector<std::uint64_t> ownMaskWords_;
  std::vector<std::uint64_t>& maskWords_;
  MaskPattern pattern_;
  std::string search_;  // lowered
  // The lowered search text in little-endian words of eight bytes, the last one masked.
  struct SearchWord {
    std::uint64_t lowered = 0, mask = 0;
  };
  std::vector<SearchWord> searchWords_;

  // The block being judged and its masks, valid during Feed() only.
  const char* data_ = nullptr;
  std::size_t size_ = 0;
  LineMasks masks_{};
  std::vector<char> compacted_;  // the block without its lone CRs, when it had some

  std::int64_t fed_ = 0;  // bytes fed before the current block
  std::int64_t stopAt_ = std::numeric_limits<std::int64_t>::max();
  bool endedByCtrlZ_ = false;

  // The line being judged.
  Phase phase_ = Phase::kLineStart;
  bool stripping_ = true;
  std::int64_t length_ = 0;
  char prefix_[2] = {};
  std::size_t prefixSize_ = 0;
  char lastByte_ = 0;
  bool markerFound_ = false;
  bool searchFound_ = false;
  std::string tail_;  // the line's last searchSize - 1 bytes so far, lowered
};

}  // namespace tallisk

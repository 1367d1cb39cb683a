#pragma once

#include <cstddef>

namespace tallisk {

// Splits a file into lines as its blocks stream past, remembering between blocks where it
// stands in a line.
//
// A line ends at LF or CR LF; a CR not followed by LF is dropped; byte 26 (Ctrl-Z) at the first
// byte of a line ends the file, inside a line it ends the line's text and the rest up to the
// line end is skipped; a last line without its end still counts; an empty file has no lines.
class LineSplitter {
 public:
  // Splits the `size` bytes at `data`, the file's next block. `nextTextStop(from)` gives the
  // first LF, CR or Ctrl-Z of the block at or after `from`, `size` when there is none. `lines`
  // is told, with offsets into the block:
  //   `std::size_t LineStart(std::size_t at)`: a line starts at `at`; it may take whole lines
  //     from there on itself, and returns where the next line to split starts (`size` for none);
  //   `void Text(std::size_t from, std::size_t to)`: more of the current line's text, free of
  //     CR, LF and Ctrl-Z (a line's text may come in several pieces);
  //   `void EndLine()`: the current line is complete.
  // Returns false once a Ctrl-Z at the start of a line has ended the file; nothing more need
  // be split then.
  template <class NextTextStop, class Lines>
  bool Split(const char* data, std::size_t size, NextTextStop nextTextStop, Lines& lines);

  // Whether the blocks split so far end inside a line, and whether in the part of it that
  // follows a Ctrl-Z.
  bool InLine() const noexcept { return phase_ == Phase::kInLine || phase_ == Phase::kSkipping; }
  bool Skipping() const noexcept { return phase_ == Phase::kSkipping; }

  // Goes on inside a line, as InLine() and Skipping() told of another splitter, before the
  // first block.
  void Resume(bool skipping) noexcept { phase_ = skipping ? Phase::kSkipping : Phase::kInLine; }

  // Whether two splitters stand at the same place of a line.
  friend bool operator==(const LineSplitter&, const LineSplitter&) = default;

  // Ends the last line when it had no line end; call once after the last block.
  template <class Lines>
  void Finish(Lines& lines) {
    if (phase_ == Phase::kInLine) lines.EndLine();
    phase_ = Phase::kEnded;
  }

 private:
  enum class Phase { kLineStart, kInLine, kSkipping, kEnded };

  static constexpr char kLf = '\n', kCtrlZ = 26;

  Phase phase_ = Phase::kLineStart;
};

template <class NextTextStop, class Lines>
bool LineSplitter::Split(const char* data, std::size_t size, NextTextStop nextTextStop,
                         Lines& lines) {
  std::size_t pos = 0;
  while (pos < size) {
    if (phase_ == Phase::kSkipping) {
      const std::size_t stop = nextTextStop(pos);
      if (stop < size && data[stop] == kLf) phase_ = Phase::kLineStart;
      pos = stop + 1;
      continue;
    }
    if (phase_ == Phase::kLineStart) {
      pos = lines.LineStart(pos);
      if (pos >= size) return true;
      if (data[pos] == kCtrlZ) {
        phase_ = Phase::kEnded;
        return false;
      }
      phase_ = Phase::kInLine;
    } else if (phase_ == Phase::kEnded) {
      return false;
    }

    const std::size_t stop = nextTextStop(pos);
    if (stop > pos) lines.Text(pos, stop);
    if (stop == size) break;
    // A CR is dropped, whether an LF follows it, which then ends the line, or not.
    if (data[stop] == kLf) {
      lines.EndLine();
      phase_ = Phase::kLineStart;
    } else if (data[stop] == kCtrlZ) {
      lines.EndLine();
      phase_ = Phase::kSkipping;
    }
    pos = stop + 1;
  }
  return true;
}

}  // namespace tallisk

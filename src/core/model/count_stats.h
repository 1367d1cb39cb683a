#pragma once

#include <cstdint>

namespace tallisk {

// Statistics of one file, or the totals of a run. Widened to 64 bits so that trees of more
// than 2 GiB show their real totals.
struct TCountStats {
  std::int64_t Files = 0;       // files counted; always 0 for the statistics of one file
  std::int64_t Lines = 0;       // counted lines
  std::int64_t Size = 0;        // size in bytes; set by the walk, not by CountFile
  std::int64_t SearchHits = 0;  // counted lines that hold the search text
  std::int64_t Chars = 0;       // bytes of the counted lines after their leading blanks
  std::int64_t Comments = 0;    // comment lines
  std::int64_t Blanks = 0;      // lines with nothing after their leading blanks, also when
                                // those are not counted in Lines
  // With CountOptions::syntax, for a file of a known language: the lines holding code
  // (Comments then counts the lines holding comment text only).
  std::int64_t Code = 0;

  friend bool operator==(const TCountStats&, const TCountStats&) = default;

  // Adds every field of `other`.
  TCountStats& operator+=(const TCountStats& other) noexcept {
    Files += other.Files;
    Lines += other.Lines;
    Size += other.Size;
    SearchHits += other.SearchHits;
    Chars += other.Chars;
    Comments += other.Comments;
    Code += other.Code;
    Blanks += other.Blanks;
    return *this;
  }
};

}  // namespace tallisk

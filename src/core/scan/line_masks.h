#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/scan/vector_unit.h"

namespace tallisk {

// What the block scan looks for besides the line ends.
struct MaskPattern {
  // The comment marker: 0, 1 or 2 bytes.
  char marker[2] = {};
  std::size_t markerSize = 0;
  // The search text's first byte and one more of its bytes, `otherAt` bytes further on, in both
  // cases; searchSize 0 for no search.
  char firstLower = 0, firstUpper = 0, otherLower = 0, otherUpper = 0;
  std::size_t otherAt = 0;
  std::size_t searchSize = 0;
  // The search text's first `confirmSize` bytes (at most kConfirmBytes, none of them 0) in both
  // cases, all of which a candidate must match; 0 leaves the candidates to the two bytes above.
  char confirmLower[32] = {}, confirmUpper[32] = {};
  std::size_t confirmSize = 0;
  // Which openers of a comment line to mark: "//", "/*", and a "{" that a line end follows.
  bool openLine = false, openBlock = false, openBrace = false;
  // For the syntax judge: the bytes that may begin a comment or a literal (`code`), and those
  // that may end one or escape inside one (`inner`); up to 16 each, 0 for none.
  char codeBytes[16] = {};
  std::size_t codeCount = 0;
  char innerBytes[16] = {};
  std::size_t innerCount = 0;
};

// Where the block scan writes. Bit i (bit i % 64 of word i / 64) of each mask tells about byte
// i of the block: `textStops`: LF, CR or Ctrl-Z; `lineFeed`: LF; `loneCrOrCtrlZ`: Ctrl-Z, or a CR
// that no LF follows within the block; `text`: above code 32, so no leading blank; `opener`: one of
// the pattern's comment-line openers starts here, "//" or "/*" with both bytes in the block, or "{"
// followed by CR or LF in the block; `marker`: the marker starts here (both of its bytes
// lie in the block); `candidate`: the search text may start here (its first byte and its byte at
// otherAt match, in either case of A to Z, and that byte lies in the block; so do its first
// confirmSize bytes, the block read on into its zeroed padding); `code` and `inner`:
// one of the pattern's codeBytes and innerBytes. Each holds (size + 63) / 64 words.
struct LineMasks {
  std::uint64_t* textStops;
  std::uint64_t* lineFeed;
  std::uint64_t* loneCrOrCtrlZ;
  std::uint64_t* text;
  std::uint64_t* opener;
  std::uint64_t* marker;
  std::uint64_t* candidate;
  std::uint64_t* code;
  std::uint64_t* inner;
};

// The masks of a block of `size` bytes, laid out one after another in `words`, which grows to
// hold them.
inline LineMasks MasksIn(std::vector<std::uint64_t>& words, std::size_t size) {
  const std::size_t count = (size + 63) / 64;
  constexpr std::size_t kMasks = sizeof(LineMasks) / sizeof(std::uint64_t*);
  if (words.size() < kMasks * count) words.resize(kMasks * count);
  std::uint64_t* const w = words.data();
  return LineMasks{w,
                   w + count,
                   w + 2 * count,
                   w + 3 * count,
                   w + 4 * count,
                   w + 5 * count,
                   w + 6 * count,
                   w + 7 * count,
                   w + 8 * count};
}

// Scans `size` bytes at `data`, which must be readable up to `size` + LineMaskPadding() bytes,
// those past `size` being 0. The work is done with ChosenVectorUnit().
void ComputeLineMasks(const char* data, std::size_t size, const MaskPattern& pattern,
                      const LineMasks& masks);

// The same with the strongest compiled variant that `unit` may run; `unit` must not be stronger
// than BestVectorUnit(). For tests that hold every variant against a model.
void ComputeLineMasksWith(VectorUnit unit, const char* data, std::size_t size,
                          const MaskPattern& pattern, const LineMasks& masks);

// Sets in `crs` ((size + 63) / 64 words) the bits of the CRs of the block that an LF or Ctrl-Z
// does not follow within it, its last byte excepted: what `loneCrOrCtrlZ` holds of CRs, alone and
// at a fraction of the cost. Reads as ComputeLineMasks does.
void ComputeLoneCrs(const char* data, std::size_t size, std::uint64_t* crs);
void ComputeLoneCrsWith(VectorUnit unit, const char* data, std::size_t size, std::uint64_t* crs);

struct LineSums;

// SumWholeLines() with the chosen vector unit's way of counting bits.
LineSums SumLines(const LineMasks& masks, std::size_t pos, std::size_t end, bool blankLines,
                  bool judged);

// The most bytes of the search text that the block scan compares in full.
inline constexpr std::size_t kConfirmBytes = sizeof MaskPattern::confirmLower;

// How many bytes past the end of a block ComputeLineMasks reads, for a search of `searchSize`.
constexpr std::size_t LineMaskPadding(std::size_t searchSize) noexcept {
  return searchSize + 128;
}

}  // namespace tallisk

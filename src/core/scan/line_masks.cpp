// Compiled once per vector unit by Highway; the best one is picked at run time, so the
// program runs on any x86-64 (down to plain SSE2) and on arm64.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "core/scan/line_masks.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep

#include <hwy/highway.h>

#include <cstring>

#include "core/scan/line_masks.h"
#include "core/scan/line_sums.h"
#include "core/scan/vector_unit.h"

HWY_BEFORE_NAMESPACE();
namespace tallisk {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

// At most 64 lanes, so that a whole number of vectors makes up one 64-bit mask word.
using Tag = hn::CappedTag<std::uint8_t, 64>;

template <class M>
HWY_INLINE std::uint64_t Bits(Tag d, M mask, std::size_t shift) {
  std::uint8_t bytes[8] = {};
  hn::StoreMaskBits(d, mask, bytes);
  std::uint64_t word = 0;
  std::memcpy(&word, bytes, sizeof word);  // little-endian: lane 0 is bit 0
  return word << shift;
}

// The bits, shifted by `shift`, of the lanes of `v` that equal one of the first `count` (at
// least one) of `of`.
template <class V>
HWY_INLINE std::uint64_t AnyOfBits(Tag d, V v, const char* of, std::size_t count,
                                   std::size_t shift) {
  auto any = hn::Eq(v, hn::Set(d, static_cast<std::uint8_t>(of[0])));
  for (std::size_t i = 1; i < count; ++i) {
    any = hn::Or(any, hn::Eq(v, hn::Set(d, static_cast<std::uint8_t>(of[i]))));
  }
  return Bits(d, any, shift);
}

// A byte of the search text is matched in either case with one compare: OR-ing in `fold`, the
// bit in which its two cases differ (0x20 for a letter, 0 for any other byte), turns an upper
// case letter into the lower case one, and no other byte into it.
struct FoldedByte {
  std::uint8_t fold, want;
};

inline FoldedByte Folded(char lower, char upper) {
  const auto l = static_cast<std::uint8_t>(lower), u = static_cast<std::uint8_t>(upper);
  return {static_cast<std::uint8_t>(l ^ u), l};
}

// The search text's confirmed bytes after its first, each spread over a vector's lanes once per
// block, so that the word loop loads them instead of broadcasting them anew.
struct ConfirmLanes {
  alignas(64) std::uint8_t fold[kConfirmBytes][64];
  alignas(64) std::uint8_t want[kConfirmBytes][64];
  std::size_t size = 0;
};

inline void SpreadConfirmBytes(const MaskPattern& pattern, ConfirmLanes& lanes) {
  lanes.size = pattern.confirmSize;
  for (std::size_t j = 1; j < lanes.size; ++j) {
    const FoldedByte b = Folded(pattern.confirmLower[j], pattern.confirmUpper[j]);
    std::memset(lanes.fold[j], b.fold, sizeof lanes.fold[j]);
    std::memset(lanes.want[j], b.want, sizeof lanes.want[j]);
  }
}

// Which of the candidates `c` of the 64 bytes at `p` go on to match the search text's first
// confirmSize bytes: dense candidates (a keyword on every line) cost a few vector compares per
// word here instead of a full compare each.
HWY_INLINE std::uint64_t Confirmed(Tag d, const std::uint8_t* p, std::uint64_t c,
                                   const ConfirmLanes& confirm) {
  const std::size_t lanes = hn::Lanes(d);
  const std::uint64_t laneBits = lanes >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << lanes) - 1;
  std::uint64_t confirmed = 0;
  for (std::size_t k = 0; k < 64; k += lanes) {
    if (((c >> k) & laneBits) == 0) continue;
    auto match = hn::FirstN(d, lanes);
    for (std::size_t j = 1; j < confirm.size; ++j) {
      const auto v = hn::Or(hn::LoadU(d, p + k + j), hn::Load(d, confirm.fold[j]));
      match = hn::And(match, hn::Eq(v, hn::Load(d, confirm.want[j])));
    }
    confirmed |= Bits(d, match, k);
  }
  return confirmed;
}

void ComputeLineMasksImpl(const char* data, std::size_t size, const MaskPattern& pattern,
                          const LineMasks& masks) {
  const Tag d;
  const std::size_t lanes = hn::Lanes(d);
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(data);
  const auto lf = hn::Set(d, '\n'), cr = hn::Set(d, '\r'), ctrlZ = hn::Set(d, 26);
  const auto blank = hn::Set(d, 32), slash = hn::Set(d, '/'), star = hn::Set(d, '*');
  const auto brace = hn::Set(d, '{');
  const bool openers = pattern.openLine || pattern.openBlock || pattern.openBrace;
  const auto m0 = hn::Set(d, static_cast<std::uint8_t>(pattern.marker[0]));
  const auto m1 = hn::Set(d, static_cast<std::uint8_t>(pattern.marker[1]));
  const FoldedByte first = Folded(pattern.firstLower, pattern.firstUpper);
  const FoldedByte other = Folded(pattern.otherLower, pattern.otherUpper);
  const auto firstFold = hn::Set(d, first.fold), firstWant = hn::Set(d, first.want);
  const auto otherFold = hn::Set(d, other.fold), otherWant = hn::Set(d, other.want);
  const std::size_t otherAt = pattern.otherAt;
  ConfirmLanes confirm;
  const bool confirming = pattern.searchSize > 0 && pattern.confirmSize > 1;
  if (confirming) SpreadConfirmBytes(pattern, confirm);

  const std::size_t words = (size + 63) / 64;
  for (std::size_t w = 0; w < words; ++w) {
    std::uint64_t s = 0, l = 0, r = 0, t = 0, o = 0, m = 0, c = 0, x = 0, y = 0;
    for (std::size_t k = 0; k < 64; k += lanes) {
      const std::uint8_t* p = bytes + w * 64 + k;
      const auto v = hn::LoadU(d, p);
      const auto next = hn::LoadU(d, p + 1);
      const auto isLf = hn::Eq(v, lf), isCr = hn::Eq(v, cr), isCtrlZ = hn::Eq(v, ctrlZ);
      s |= Bits(d, hn::Or(hn::Or(isLf, isCr), isCtrlZ), k);
      l |= Bits(d, isLf, k);
      r |= Bits(d, hn::Or(isCtrlZ, hn::AndNot(hn::Eq(next, lf), isCr)), k);
      t |= Bits(d, hn::Not(hn::Eq(hn::Min(v, blank), v)), k);  // above code 32
      if (openers) {
        auto open = hn::FirstN(d, 0);
        if (pattern.openLine) open = hn::Or(open, hn::And(hn::Eq(v, slash), hn::Eq(next, slash)));
        if (pattern.openBlock) open = hn::Or(open, hn::And(hn::Eq(v, slash), hn::Eq(next, star)));
        if (pattern.openBrace) {
          open =
              hn::Or(open, hn::And(hn::Eq(v, brace), hn::Or(hn::Eq(next, lf), hn::Eq(next, cr))));
        }
        o |= Bits(d, open, k);
      }
      if (pattern.markerSize == 1) {
        m |= Bits(d, hn::Eq(v, m0), k);
      } else if (pattern.markerSize == 2) {
        m |= Bits(d, hn::And(hn::Eq(v, m0), hn::Eq(next, m1)), k);
      }
      if (pattern.searchSize > 0) {
        const auto atOther = hn::LoadU(d, p + otherAt);
        c |= Bits(d,
                  hn::And(hn::Eq(hn::Or(v, firstFold), firstWant),
                          hn::Eq(hn::Or(atOther, otherFold), otherWant)),
                  k);
      }
      if (pattern.codeCount > 0) x |= AnyOfBits(d, v, pattern.codeBytes, pattern.codeCount, k);
      if (pattern.innerCount > 0) y |= AnyOfBits(d, v, pattern.innerBytes, pattern.innerCount, k);
    }
    if (c != 0 && confirming) c &= Confirmed(d, bytes + w * 64, c, confirm);
    // Bytes past the end are 0 and never match; a marker or search text that would reach
    // past the end is no candidate here: the next block's scan and the caller's carry see it.
    const std::size_t left = size - w * 64;
    if (left < 64) {
      const std::uint64_t valid = (std::uint64_t{1} << left) - 1;
      s &= valid;
      o &= valid >> 1;  // every opener has two bytes
      m &= pattern.markerSize == 2 ? valid >> 1 : valid;
      c &= left > otherAt ? valid >> otherAt : 0;
      x &= valid;
      y &= valid;
    }
    masks.textStops[w] = s;
    masks.lineFeed[w] = l;
    masks.loneCrOrCtrlZ[w] = r;
    masks.text[w] = t;
    masks.opener[w] = o;
    masks.marker[w] = m;
    masks.candidate[w] = c;
    masks.code[w] = x;
    masks.inner[w] = y;
  }
}

void ComputeLoneCrsImpl(const char* data, std::size_t size, std::uint64_t* crs) {
  const Tag d;
  const std::size_t lanes = hn::Lanes(d);
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(data);
  const auto lf = hn::Set(d, '\n'), cr = hn::Set(d, '\r'), ctrlZ = hn::Set(d, 26);
  const std::size_t words = (size + 63) / 64;
  for (std::size_t w = 0; w < words; ++w) {
    std::uint64_t r = 0;
    for (std::size_t k = 0; k < 64; k += lanes) {
      const std::uint8_t* p = bytes + w * 64 + k;
      const auto next = hn::LoadU(d, p + 1);
      r |= Bits(
          d, hn::AndNot(hn::Or(hn::Eq(next, lf), hn::Eq(next, ctrlZ)), hn::Eq(hn::LoadU(d, p), cr)),
          k);
    }
    const std::size_t left = size - w * 64;
    if (left <= 64) r &= (std::uint64_t{1} << (left - 1)) - 1;  // the last byte is followed by none
    crs[w] = r;
  }
}

// Where the unit has one (SSE4 and up), the bits are counted with POPCNT.
LineSums SumLinesImpl(const LineMasks& masks, std::size_t pos, std::size_t end, bool blankLines,
                      bool judged) {
  return judged ? SumWholeLines<true>(masks, pos, end, blankLines)
                : SumWholeLines<false>(masks, pos, end, blankLines);
}

}  // namespace HWY_NAMESPACE
}  // namespace tallisk
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace tallisk {
namespace {

// The compiled variants for one vector unit.
struct Variant {
  void (*scan)(const char*, std::size_t, const MaskPattern&, const LineMasks&);
  LineSums (*sum)(const LineMasks&, std::size_t, std::size_t, bool, bool);
  void (*loneCrs)(const char*, std::size_t, std::uint64_t*);
};

#define TALLISK_VARIANT(ns)                                               \
  Variant {                                                               \
    &ns::ComputeLineMasksImpl, &ns::SumLinesImpl, &ns::ComputeLoneCrsImpl \
  }

// The strongest compiled variant that `unit` may run. Chosen here rather than by libhwy's
// dispatcher, so that the program needs no Highway library at run time: loading it measures a
// timer first, which costs more than counting a small tree.
Variant VariantFor(VectorUnit unit) {
#if HWY_ARCH_X86
#if HWY_TARGETS & HWY_AVX3
  if (unit >= VectorUnit::kAvx512) return TALLISK_VARIANT(N_AVX3);
#endif
#if HWY_TARGETS & HWY_AVX2
  if (unit >= VectorUnit::kAvx2) return TALLISK_VARIANT(N_AVX2);
#endif
#if HWY_TARGETS & HWY_SSE4
  if (unit >= VectorUnit::kSse4) return TALLISK_VARIANT(N_SSE4);
#endif
#if HWY_TARGETS & HWY_SSSE3
  if (unit >= VectorUnit::kSsse3) return TALLISK_VARIANT(N_SSSE3);
#endif
#endif
  (void)unit;
  return Variant{&HWY_STATIC_DISPATCH(ComputeLineMasksImpl), &HWY_STATIC_DISPATCH(SumLinesImpl),
                 &HWY_STATIC_DISPATCH(ComputeLoneCrsImpl)};
}

#undef TALLISK_VARIANT

const Variant& Chosen() {
  static const Variant chosen = VariantFor(ChosenVectorUnit());
  return chosen;
}

}  // namespace

void ComputeLineMasks(const char* data, std::size_t size, const MaskPattern& pattern,
                      const LineMasks& masks) {
  Chosen().scan(data, size, pattern, masks);
}

void ComputeLineMasksWith(VectorUnit unit, const char* data, std::size_t size,
                          const MaskPattern& pattern, const LineMasks& masks) {
  VariantFor(unit).scan(data, size, pattern, masks);
}

void ComputeLoneCrs(const char* data, std::size_t size, std::uint64_t* crs) {
  Chosen().loneCrs(data, size, crs);
}

void ComputeLoneCrsWith(VectorUnit unit, const char* data, std::size_t size, std::uint64_t* crs) {
  VariantFor(unit).loneCrs(data, size, crs);
}

LineSums SumLines(const LineMasks& masks, std::size_t pos, std::size_t end, bool blankLines,
                  bool judged) {
  return Chosen().sum(masks, pos, end, blankLines, judged);
}

}  // namespace tallisk
#endif

#include "core/scan/vector_unit.h"

#include <cstdlib>

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

namespace tallisk {
namespace {

#if defined(__x86_64__) || defined(__i386__)

constexpr bool Has(unsigned reg, unsigned bit) {
  return (reg >> bit) & 1u;
}

// Asks the processor for each feature the compiled units use, and the operating system for the
// registers it saves: a unit is taken only when all of both are there.
VectorUnit AskProcessor() {
  unsigned a = 0, b = 0, c = 0, d = 0;
  if (!__get_cpuid(1, &a, &b, &c, &d)) return VectorUnit::kBaseline;
  const bool sse2 = Has(d, 25) && Has(d, 26);
  const bool ssse3 = sse2 && Has(c, 0) && Has(c, 9);
  if (!ssse3) return VectorUnit::kBaseline;
  const bool sse4 = Has(c, 19) && Has(c, 20) && Has(c, 23) && Has(c, 1) && Has(c, 25);
  if (!sse4) return VectorUnit::kSsse3;

  // AVX state must be saved by the operating system (OSXSAVE, then XCR0's SSE and AVX bits).
  if (!Has(c, 27) || !Has(c, 28) || !Has(c, 12) || !Has(c, 29)) return VectorUnit::kSse4;
  unsigned xcr0 = 0, xcr0High = 0;
  __asm__("xgetbv" : "=a"(xcr0), "=d"(xcr0High) : "c"(0));
  if ((xcr0 & 0x6u) != 0x6u) return VectorUnit::kSse4;
  unsigned leaf7b = 0, leaf7c = 0, leaf7d = 0, ext = 0, extC = 0, extD = 0;
  if (!__get_cpuid_count(7, 0, &a, &leaf7b, &leaf7c, &leaf7d)) return VectorUnit::kSse4;
  if (!__get_cpuid(0x80000001u, &a, &ext, &extC, &extD)) return VectorUnit::kSse4;
  const bool avx2 = Has(leaf7b, 5) && Has(leaf7b, 3) && Has(leaf7b, 8) && Has(extC, 5);
  if (!avx2) return VectorUnit::kSse4;

  // AVX-512: F, DQ, BW and VL, with the opmask and upper register state saved.
  const bool avx512 = Has(leaf7b, 16) && Has(leaf7b, 17) && Has(leaf7b, 30) && Has(leaf7b, 31) &&
                      (xcr0 & 0xE0u) == 0xE0u;
  return avx512 ? VectorUnit::kAvx512 : VectorUnit::kAvx2;
}

#else

VectorUnit AskProcessor() {
  return VectorUnit::kBaseline;
}

#endif

}  // namespace

VectorUnit BestVectorUnit() {
  static const VectorUnit best = AskProcessor();
  return best;
}

VectorUnit ChosenVectorUnit() {
  static const VectorUnit chosen = [] {
    const char* const name = std::getenv("TALLISK_VECTOR_UNIT");
    const std::optional<VectorUnit> named = name ? VectorUnitNamed(name) : std::nullopt;
    return named && *named < BestVectorUnit() ? *named : BestVectorUnit();
  }();
  return chosen;
}

std::optional<VectorUnit> VectorUnitNamed(std::string_view name) {
  constexpr struct {
    std::string_view name;
    VectorUnit unit;
  } kNames[] = {{"scalar", VectorUnit::kBaseline},
                {"ssse3", VectorUnit::kSsse3},
                {"sse4", VectorUnit::kSse4},
                {"avx2", VectorUnit::kAvx2},
                {"avx512", VectorUnit::kAvx512}};
  for (const auto& entry : kNames) {
    if (entry.name == name) return entry.unit;
  }
  return std::nullopt;
}

}  // namespace tallisk

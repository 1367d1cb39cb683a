/*
 * Checks that a unit's name is matched exactly, lower case included, and that the unit chosen at
 * run time follows TALLISK_VECTOR_UNIT only as far as the processor allows.
 */
#include "core/scan/vector_unit.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string_view>

namespace tallisk {
namespace {

TEST(VectorUnitTest, NamesStandForTheirUnits) {
  const struct {
    std::string_view name;
    std::optional<VectorUnit> unit;
  } cases[] = {{"scalar", VectorUnit::kBaseline},
               {"ssse3", VectorUnit::kSsse3},
               {"sse4", VectorUnit::kSse4},
               {"avx2", VectorUnit::kAvx2},
               {"avx512", VectorUnit::kAvx512},
               {"", std::nullopt},
               {"AVX2", std::nullopt},
               {"sse2", std::nullopt},
               {"avx", std::nullopt}};
  for (const auto& c : cases) EXPECT_EQ(VectorUnitNamed(c.name), c.unit) << c.name;
}

// CTest runs the engine's tests once as they come and once with TALLISK_VECTOR_UNIT=scalar.
TEST(VectorUnitTest, ChosenUnitIsTheNamedOneWhereTheProcessorHasIt) {
  const char* const name = std::getenv("TALLISK_VECTOR_UNIT");
  const std::optional<VectorUnit> named = name ? VectorUnitNamed(name) : std::nullopt;
  // A name that is unset, unknown or not below the best unit gives the best one: where that is
  // kAvx2, "scalar" gives kBaseline and "avx512" still gives kAvx2.
  const VectorUnit expected = named && *named < BestVectorUnit() ? *named : BestVectorUnit();
  EXPECT_EQ(ChosenVectorUnit(), expected);
}

}  // namespace
}  // namespace tallisk

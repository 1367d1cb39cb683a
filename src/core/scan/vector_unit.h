#pragma once

#include <optional>
#include <string_view>

namespace tallisk {

// The vector units the block scan is compiled for, weakest first. On processors other than
// x86-64 only the baseline is used: there it is the architecture's own (NEON on arm64). On
// x86-64 the baseline is plain C++ over 16-byte lanes, and counts bits without POPCNT.
enum class VectorUnit { kBaseline, kSsse3, kSse4, kAvx2, kAvx512 };

// The strongest unit this processor and its operating system let the program use; asked of
// the processor once.
VectorUnit BestVectorUnit();

// The unit the program runs: BestVectorUnit(), or the one the environment variable
// TALLISK_VECTOR_UNIT names (see VectorUnitNamed) when this processor has it; a name it does not
// know, or a unit the processor lacks, leaves the best one. Read once.
VectorUnit ChosenVectorUnit();

// The unit `name` stands for: "scalar" (the baseline), "ssse3", "sse4", "avx2" or "avx512";
// nothing for any other name.
std::optional<VectorUnit> VectorUnitNamed(std::string_view name);

}  // namespace tallisk

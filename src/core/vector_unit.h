#pragma once

namespace tallisk {

// The vector units the block scan is compiled for, weakest first. On processors other than
// x86-64 only the baseline is used: there it is the architecture's own (NEON on arm64).
enum class VectorUnit { kBaseline, kSsse3, kSse4, kAvx2, kAvx512 };

// The strongest unit this processor and its operating system let the program use; asked of
// the processor once.
VectorUnit BestVectorUnit();

}  // namespace tallisk

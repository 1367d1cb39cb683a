#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>

namespace tallisk {

// The first set bit at or after `from` and before `to` of the mask whose 64-bit words `word(w)`
// gives; `to` when there is none. The scanners' one way of walking their byte masks.
template <class Word>
inline std::size_t FirstBit(std::size_t from, std::size_t to, Word word) {
  if (from >= to) return to;
  std::size_t w = from / 64;
  std::uint64_t bits = word(w) & (~std::uint64_t{0} << (from % 64));
  while (bits == 0) {
    if (++w * 64 >= to) return to;
    bits = word(w);
  }
  return std::min(to, w * 64 + static_cast<std::size_t>(std::countr_zero(bits)));
}

}  // namespace tallisk

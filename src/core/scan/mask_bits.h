#pragma once

// The bit rules of the byte masks: bit i (bit i % 64 of word i / 64) of a mask tells about byte
// i of a block.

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

// Whether `mask` has a set bit at or after `from` and before `to`.
inline bool AnyBit(const std::uint64_t* mask, std::size_t from, std::size_t to) {
  return FirstBit(from, to, [mask](std::size_t w) { return mask[w]; }) < to;
}

// The last set bit of `mask` at or after `from` and before `to`; `from` - 1 when there is none.
inline std::size_t LastBit(const std::uint64_t* mask, std::size_t from, std::size_t to) {
  if (from >= to) return from - 1;
  for (std::size_t w = (to - 1) / 64 + 1; w-- > from / 64;) {
    std::uint64_t bits = mask[w];
    if (w == (to - 1) / 64) bits &= ~std::uint64_t{0} >> (63 - (to - 1) % 64);
    if (w == from / 64) bits &= ~std::uint64_t{0} << (from % 64);
    if (bits != 0) return w * 64 + 63 - static_cast<std::size_t>(std::countl_zero(bits));
  }
  return from - 1;
}

// a + b + carry, with the carry out of bit 63 left in `carry` for the next word.
inline std::uint64_t AddWithCarry(std::uint64_t a, std::uint64_t b, std::uint64_t& carry) {
  std::uint64_t partial = 0, sum = 0;
  const bool over1 = __builtin_add_overflow(a, b, &partial);
  const bool over2 = __builtin_add_overflow(partial, carry, &sum);
  carry = over1 || over2;
  return sum;
}

}  // namespace tallisk

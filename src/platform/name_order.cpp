#include "name_order.h"

#include <algorithm>

#include "ascii_case.h"

namespace tallisk {

bool NameLess(std::string_view a, std::string_view b) noexcept {
  auto fold = [](char c) { return int{static_cast<unsigned char>(AsciiUpper(c))}; };
  const std::size_t common = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < common; ++i) {
    const int x = fold(a[i]);
    const int y = fold(b[i]);
    if (x != y) return x < y;
  }
  if (a.size() != b.size()) return a.size() < b.size();
  return a < b;  // same letters in another case: the exact bytes decide
}

}  // namespace tallisk

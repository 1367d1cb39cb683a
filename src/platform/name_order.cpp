#include "name_order.h"

#include <algorithm>

namespace tallisk {

bool NameLess(std::string_view a, std::string_view b) noexcept {
  auto fold = [](unsigned char c) { return (c >= 'a' && c <= 'z') ? c - 'a' + 'A' : int{c}; };
  const std::size_t common = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < common; ++i) {
    const int x = fold(static_cast<unsigned char>(a[i]));
    const int y = fold(static_cast<unsigned char>(b[i]));
    if (x != y) return x < y;
  }
  if (a.size() != b.size()) return a.size() < b.size();
  return a < b;  // same letters in another case: the exact bytes decide
}

}  // namespace tallisk

// The wildcard matcher and the name order against straightforward models.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/mask_match.h"
#include "platform/name_order.h"

namespace {

// Subtracts 32 from ASCII a to z, so 'a' (97) becomes 'A' (65). Every other byte passes unchanged,
// umlauts in any encoding included.
char Fold(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
}

// The textbook table: matches[i][j] tells whether the first i bytes of the mask match the
// first j bytes of the name.
bool ModelMatch(std::string_view mask, std::string_view name) {
  std::vector<std::vector<bool>> matches(mask.size() + 1,
                                         std::vector<bool>(name.size() + 1, false));
  // The rest of row 0 stays false: an empty mask matches only the empty name.
  matches[0][0] = true;
  for (std::size_t i = 1; i <= mask.size(); ++i) {
    for (std::size_t j = 0; j <= name.size(); ++j) {
      const char m = mask[i - 1];
      if (m == '*') {
        // A star takes no byte (row above) or one more (cell to the left), so j must ascend. For
        // "a*" on "abc", cell [1][1] makes [2][1] true, which carries on to [2][3].
        matches[i][j] = matches[i - 1][j] || (j > 0 && matches[i][j - 1]);
      } else if (j > 0) {
        matches[i][j] = matches[i - 1][j - 1] && (m == '?' || Fold(m) == Fold(name[j - 1]));
      }
    }
  }
  return matches[mask.size()][name.size()];
}

// Folded names decide first; the raw bytes only break a tie, so "a" sorts before "B" but "A"
// before "a".
bool ModelLess(std::string_view a, std::string_view b) {
  std::string fa, fb;
  for (char c : a) fa.push_back(Fold(c));
  for (char c : b) fb.push_back(Fold(c));
  auto bytes = [](const std::string& s) {
    return std::basic_string<unsigned char>(s.begin(), s.end());
  };
  if (fa != fb) return bytes(fa) < bytes(fb);
  return bytes(std::string(a)) < bytes(std::string(b));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t split = input.find('\0');
  if (split == std::string_view::npos) return 0;
  // The cuts keep the model's table within 65 by 257 cells.
  const std::string_view mask = input.substr(0, std::min<std::size_t>(split, 64));
  const std::string_view name = input.substr(split + 1, 256);
  // "*.*" matches names without a dot too, such as "README", which the table alone would refuse.
  const bool expected = mask == "*.*" || ModelMatch(mask, name);
  if (tallisk::MaskMatches(mask, name) != expected) std::abort();
  if (tallisk::NameLess(mask, name) != ModelLess(mask, name)) std::abort();
  return 0;
}

// The wildcard matcher and the name order against straightforward models.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/mask_match.h"
#include "platform/name_order.h"

namespace {

char Fold(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
}

// Plain recursion with memo-free backtracking; fine for the short masks fed here.
bool ModelMatch(std::string_view mask, std::string_view name) {
  if (mask.empty()) return name.empty();
  if (mask[0] == '*') {
    for (std::size_t skip = 0; skip <= name.size(); ++skip) {
      if (ModelMatch(mask.substr(1), name.substr(skip))) return true;
    }
    return false;
  }
  if (name.empty()) return false;
  if (mask[0] != '?' && Fold(mask[0]) != Fold(name[0])) return false;
  return ModelMatch(mask.substr(1), name.substr(1));
}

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
  const std::string_view mask = input.substr(0, std::min<std::size_t>(split, 12));
  const std::string_view name = input.substr(split + 1, 40);
  const bool expected = mask == "*.*" || ModelMatch(mask, name);
  if (tallisk::MaskMatches(mask, name) != expected) std::abort();
  if (tallisk::NameLess(mask, name) != ModelLess(mask, name)) std::abort();
  return 0;
}

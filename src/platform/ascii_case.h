#pragma once

#include <string>
#include <string_view>

namespace tallisk {

// `c` with a to z turned into A to Z; every other byte unchanged (nothing is decoded).
constexpr char AsciiUpper(char c) noexcept {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// `c` with A to Z turned into a to z; every other byte unchanged.
constexpr char AsciiLower(char c) noexcept {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// `text` with A to Z turned into a to z; every other byte unchanged.
inline std::string AsciiLowered(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = AsciiLower(c);
  return lower;
}

}  // namespace tallisk

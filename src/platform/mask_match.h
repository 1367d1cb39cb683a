#pragma once

#include <string_view>

namespace tallisk {

// True when `name` matches the wildcard `mask`: "*" matches any run of bytes (also none),
// "?" exactly one byte, the letters A to Z match either case, every other byte itself.
// The mask "*.*" matches every name, with or without a dot.
bool MaskMatches(std::string_view mask, std::string_view name) noexcept;

}  // namespace tallisk

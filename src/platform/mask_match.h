#pragma once

#include <string_view>

namespace tallisk {

// True when `name` matches the wildcard `mask`: "*" matches any run of bytes (also none),
// "?" exactly one byte, the letters A to Z match either case, every other byte itself.
// The mask "*.*" matches every name, with or without a dot.
bool MaskMatches(std::string_view mask, std::string_view name) noexcept;

// True when the relative `path` ("src/gen/a.cpp", no "/" at either end) matches `mask`
// folder by folder: each part of the mask between "/" matches one part of the path as
// MaskMatches does (so "*" never crosses a "/"), and a part "**" matches any number of parts,
// also none. A "/" at the mask's start or end is ignored.
bool PathMaskMatches(std::string_view mask, std::string_view path) noexcept;

}  // namespace tallisk

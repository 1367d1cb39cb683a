#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tallisk {

// The object that the delta `delta` (git's pack format: the sizes of base and result, then
// copy and insert instructions) makes of `base`; none when the delta is malformed, names
// another base size, reaches outside `base` or does not give the size it names.
std::optional<std::string> ApplyGitDelta(std::string_view base, std::string_view delta);

}  // namespace tallisk

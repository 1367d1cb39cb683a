#pragma once

#include <cstddef>
#include <string_view>

#include "core/model/count_options.h"

namespace tallisk {

// True when `prefix` (the first two bytes of a stripped line, or all of a shorter one) is
// exactly "//", "{" or "/*" and that kind is ticked.
bool IsCommentStart(std::string_view prefix, const CountOptions& options) noexcept;

// The marker a line is searched for to count it as a comment line: "//" when that kind is
// ticked, else "/*", else "{"; empty when no kind is ticked.
std::string_view CommentMarker(const CountOptions& options) noexcept;

}  // namespace tallisk

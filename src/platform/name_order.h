#pragma once

#include <string_view>

namespace tallisk {

// Orders directory entries as the reports list them, the same on every file system: bytes
// compared after turning a to z into A to Z, ties broken by the exact bytes.
bool NameLess(std::string_view a, std::string_view b) noexcept;

}  // namespace tallisk

#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tallisk {

// The hash git names its objects and checks its index with: SHA-1 for a `size` of 20 bytes,
// SHA-256 for 32, as raw bytes; empty for any other size.
std::string ObjectHash(std::string_view data, std::size_t size);

}  // namespace tallisk

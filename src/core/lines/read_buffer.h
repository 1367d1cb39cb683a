#pragma once

#include <cstddef>
#include <cstring>

#include "core/lines/line_counter.h"

namespace tallisk {

// The size of one read of a counted file.
inline constexpr std::size_t kReadBlock = 128 * 1024;

// Hands `size` bytes at `buffer` to `counter` with the zeroed padding it needs.
inline bool FeedBlock(LineCounter& counter, char* buffer, std::size_t size) {
  std::memset(buffer + size, 0, counter.Padding());
  return counter.Feed(buffer, size);
}

}  // namespace tallisk

#pragma once

#include <cstddef>
#include <cstring>
#include <vector>

#include "line_counter.h"

namespace tallisk {

// The size of one read of a counted file.
inline constexpr std::size_t kReadBlock = 128 * 1024;

// This thread's read buffer of kReadBlock bytes plus `padding`, kept between files: a fresh one
// per file would cost a page fault per 4 KiB touched.
inline char* ReadBuffer(std::size_t padding) {
  static thread_local std::vector<char> buffer;
  if (buffer.size() < kReadBlock + padding) buffer.resize(kReadBlock + padding);
  return buffer.data();
}

// Hands `size` bytes at `buffer` to `counter` with the zeroed padding it needs.
inline bool FeedBlock(LineCounter& counter, char* buffer, std::size_t size) {
  std::memset(buffer + size, 0, counter.Padding());
  return counter.Feed(buffer, size);
}

}  // namespace tallisk

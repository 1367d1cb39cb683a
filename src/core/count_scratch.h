#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "read_buffer.h"
#include "syntax_scratch.h"

namespace tallisk {

// What a thread that counts keeps from file to file, so that each file does not fault in
// fresh pages: its read buffer, a block's masks, and the syntax judge's room. Each thread that
// counts owns one and hands it down.
struct CountScratch {
  std::vector<char> readBuffer;
  std::vector<std::uint64_t> maskWords;
  SyntaxScratch syntax;

  // The read buffer: kReadBlock bytes and `padding` more.
  char* ReadBuffer(std::size_t padding) {
    if (readBuffer.size() < kReadBlock + padding) readBuffer.resize(kReadBlock + padding);
    return readBuffer.data();
  }
};

}  // namespace tallisk

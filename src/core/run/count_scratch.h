#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/lines/read_buffer.h"
#include "core/syntax/syntax_scratch.h"

namespace tallisk {

// What a thread that counts keeps from file to file, so that each file does not fault in
// fresh pages: its read buffer, a block's masks, and the syntax judge's room. Each thread that
// counts owns one and hands it down.
struct CountScratch {
  std::vector<std::uint64_t> maskWords;
  SyntaxScratch syntax;

  // The read buffer: kReadBlock bytes and `padding` more. Left as it comes, so that a small
  // file touches only the pages it is read into.
  char* ReadBuffer(std::size_t padding) {
    if (readSize_ < kReadBlock + padding) {
      readSize_ = kReadBlock + padding;
      read_ = std::make_unique_for_overwrite<char[]>(readSize_);
    }
    return read_.get();
  }

 private:
  std::unique_ptr<char[]> read_;
  std::size_t readSize_ = 0;
};

}  // namespace tallisk

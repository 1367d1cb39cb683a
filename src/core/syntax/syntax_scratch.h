#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "core/scan/line_masks.h"

namespace tallisk {

// Room for a block's masks and for a copy of its bytes, kept between files.
struct BlockScratch {
  std::vector<char> bytes;
  std::vector<std::uint64_t> words;

  // Scans `size` bytes at `data` (followed by zeroed padding) into masks held here.
  LineMasks Scan(const char* data, std::size_t size, const MaskPattern& pattern) {
    const LineMasks masks = MasksIn(words, size);
    ComputeLineMasks(data, size, pattern, masks);
    return masks;
  }

  // Room for `size` bytes followed by LineMaskPadding(0) zeroed ones.
  char* Bytes(std::size_t size) {
    if (bytes.size() < size + LineMaskPadding(0)) bytes.resize(size + LineMaskPadding(0));
    std::memset(bytes.data() + size, 0, LineMaskPadding(0));
    return bytes.data();
  }
};

// What a SyntaxCounter works in, kept by the thread that counts so that each file does not
// fault in fresh pages. Each holds bytes or masks that are in use while another is filled.
struct SyntaxScratch {
  BlockScratch own;          // a block fed without its masks
  BlockScratch filtered;     // a block as the line splitter leaves it
  BlockScratch scanned;      // the masks of bytes judged from a copy
  BlockScratch joined;       // carried bytes and the start of the next block
  BlockScratch joinedMasks;  // their masks
  BlockScratch last;         // carried bytes at the end of the file
};

}  // namespace tallisk

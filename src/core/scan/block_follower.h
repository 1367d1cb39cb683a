#pragma once

#include <cstddef>

#include "core/scan/line_masks.h"

namespace tallisk {

// A judge of a file's blocks that rides on another's block scan: the scan marks the bytes both
// need, and each block is handed to it with its masks, so that a file is scanned once.
class BlockFollower {
 public:
  virtual ~BlockFollower() = default;
  // Adds the bytes this follower needs marked to the scan's pattern.
  virtual void AddToPattern(MaskPattern& pattern) const = 0;
  // Judges the next `size` bytes of the file, whose masks a scan with AddToPattern()'s bytes
  // made; the bytes must be followed by at least LineMaskPadding(0) zeroed ones.
  virtual void Feed(const char* data, std::size_t size, const LineMasks& masks) = 0;
  // Judges what is left at the end of the file.
  virtual void Finish() = 0;
};

}  // namespace tallisk

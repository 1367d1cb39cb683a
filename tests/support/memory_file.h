#pragma once

#include <algorithm>
#include <atomic>
#include <cstring>
#include <string>

#include "platform/file_system.h"

namespace tallisk::testing {

// A file in memory that hands out at most `chunk` bytes per read, to put line ends, markers
// and search hits across block boundaries.
class MemoryInputFile final : public InputFile {
 public:
  MemoryInputFile(std::string data, std::size_t chunk) : data_(std::move(data)), chunk_(chunk) {}

  std::size_t Read(char* buffer, std::size_t capacity) override {
    const std::size_t n = std::min({capacity, chunk_, data_.size() - pos_});
    std::memcpy(buffer, data_.data() + pos_, n);
    pos_ += n;
    return n;
  }
  std::size_t ReadAt(std::int64_t offset, char* buffer, std::size_t capacity) override {
    const std::size_t at = std::min(static_cast<std::size_t>(offset), data_.size());
    const std::size_t n = std::min({capacity, chunk_, data_.size() - at});
    std::memcpy(buffer, data_.data() + at, n);
    readAt_ += static_cast<std::int64_t>(n);
    return n;
  }
  // Bytes handed out by ReadAt() so far, on any thread.
  std::int64_t ReadAtBytes() const { return readAt_; }
  FileId Id() const override { return {}; }
  std::int64_t Size() const override { return static_cast<std::int64_t>(data_.size()); }

 private:
  std::string data_;
  std::size_t chunk_;
  std::size_t pos_ = 0;
  std::atomic<std::int64_t> readAt_ = 0;
};

}  // namespace tallisk::testing

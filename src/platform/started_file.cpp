#include "started_file.h"

#include <algorithm>
#include <cstring>

namespace tallisk {
namespace {

// Enough for a batch in flight and the one being counted.
constexpr std::size_t kSpareBlocks = 32;

}  // namespace

StartBlock StartBlocks::Take() {
  {
    const std::lock_guard lock(mutex_);
    if (!spares_.empty()) {
      StartBlock block = std::move(spares_.back());
      spares_.pop_back();
      return block;
    }
  }
  return std::make_unique_for_overwrite<char[]>(kStartBlock + kStartPadding);
}

void StartBlocks::GiveBack(StartBlock block) {
  const std::lock_guard lock(mutex_);
  if (block && spares_.size() < kSpareBlocks) spares_.push_back(std::move(block));
}

StartedFile::StartedFile(std::shared_ptr<StartBlocks> spares, StartBlock block, std::size_t size,
                         FileId id, std::int64_t fileSize, std::unique_ptr<InputFile> rest)
    : spares_(std::move(spares)),
      block_(std::move(block)),
      size_(size),
      id_(id),
      fileSize_(fileSize),
      rest_(std::move(rest)) {}

StartedFile::~StartedFile() {
  if (spares_) spares_->GiveBack(std::move(block_));
}

std::size_t StartedFile::Read(char* buffer, std::size_t capacity) {
  const std::size_t got = ReadAt(position_, buffer, capacity);
  position_ += static_cast<std::int64_t>(got);
  return got;
}

std::size_t StartedFile::ReadAt(std::int64_t offset, char* buffer, std::size_t capacity) {
  // A read never crosses from the block into the rest: with size_ 100, offset 90 and capacity 50
  // it returns 10 bytes, and the next Read goes on at 100.
  if (offset < static_cast<std::int64_t>(size_)) {
    const std::size_t got = std::min(capacity, size_ - static_cast<std::size_t>(offset));
    std::memcpy(buffer, block_.get() + offset, got);
    return got;
  }
  return rest_ ? rest_->ReadAt(offset, buffer, capacity) : 0;
}

FileId StartedFile::Id() const {
  return rest_ ? rest_->Id() : id_;
}

std::span<char> StartedFile::TakeStart(std::size_t padding) {
  // Handing out the start counts as reading it, so it works only before the first Read. A refusal
  // leaves position_ alone, and Read still delivers those bytes.
  if (position_ != 0 || size_ == 0 || padding > kStartPadding) return {};
  position_ = static_cast<std::int64_t>(size_);
  return {block_.get(), size_};
}

std::int64_t StartedFile::Size() const {
  return rest_ ? rest_->Size() : fileSize_;
}

}  // namespace tallisk

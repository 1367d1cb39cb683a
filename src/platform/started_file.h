#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

#include "file_system.h"

namespace tallisk {

// The most of a file's start that is read when it is opened together with others.
inline constexpr std::size_t kStartBlock = 64 * 1024;
// Room behind it for whoever counts it in place.
inline constexpr std::size_t kStartPadding = 1024;

// A buffer of kStartBlock bytes and kStartPadding more.
using StartBlock = std::unique_ptr<char[]>;

// Start blocks given back by the files that held them, kept for an opener's next files: a fresh
// one per file would cost a page fault per 4 KiB touched. A file may give its block back on any
// thread.
class StartBlocks {
 public:
  StartBlock Take();
  void GiveBack(StartBlock block);

 private:
  std::mutex mutex_;
  std::vector<StartBlock> spares_;
};

// A file whose first `size` bytes are read already into `block`, which goes back to `spares`
// when the file closes; `id` and `fileSize` are what its stat gave. `rest`, when the file is
// longer, is the file opened again to read what follows; without it the file ends after those
// bytes.
class StartedFile final : public InputFile {
 public:
  StartedFile(std::shared_ptr<StartBlocks> spares, StartBlock block, std::size_t size, FileId id,
              std::int64_t fileSize, std::unique_ptr<InputFile> rest);
  ~StartedFile() override;
  StartedFile(const StartedFile&) = delete;
  StartedFile& operator=(const StartedFile&) = delete;

  std::size_t Read(char* buffer, std::size_t capacity) override;
  std::size_t ReadAt(std::int64_t offset, char* buffer, std::size_t capacity) override;
  FileId Id() const override;
  std::int64_t Size() const override;
  std::span<char> TakeStart(std::size_t padding) override;

 private:
  std::shared_ptr<StartBlocks> spares_;
  StartBlock block_;
  std::size_t size_;
  FileId id_;
  std::int64_t fileSize_;
  std::unique_ptr<InputFile> rest_;
  std::int64_t position_ = 0;
};

}  // namespace tallisk

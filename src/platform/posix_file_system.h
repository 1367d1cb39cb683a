#pragma once

#include <sys/types.h>

#include <atomic>
#include <mutex>
#include <span>
#include <vector>

#include "file_ring.h"
#include "file_system.h"

namespace tallisk {

// FileSystem over POSIX calls; paths are used as bytes, never decoded. Directories are read
// with getdents64 and files opened with openat relative to their directory. Its openers open,
// read and close a batch of small files with one system call where the kernel has io_uring.
// A batched read is taken only from a regular file and never beyond its size: a file system
// whose batched reads gave more is read plainly from then on.
class PosixFileSystem final : public FileSystem {
 public:
  // How a batch is read; tests may stand in for FileRing::ReadTogether.
  using BatchReader = bool (*)(FileRing& ring, std::span<RingRead> files);
  static bool ReadWithRing(FileRing& ring, std::span<RingRead> files) {
    return ring.ReadTogether(files);
  }

  // `together` true: the openers open, read and close batches of files through io_uring;
  // false (the default): one by one with plain calls, which measured faster at every thread
  // count from one to fifteen, on small files and on headers alike.
  explicit PosixFileSystem(bool together = false, BatchReader readTogether = &ReadWithRing)
      : together_(together), readTogether_(readTogether) {}

  bool Native() const override { return true; }
  bool OwnDescriptors() override;
  std::unique_ptr<FileOpener> NewOpener() override;
  std::unique_ptr<Directory> OpenDirectory(const std::string& path) override;
  std::unique_ptr<InputFile> OpenRead(const std::string& path) override;
  std::unique_ptr<OutputFile> Create(const std::string& path) override;
  std::string CanonicalPath(const std::string& path) override;
  EntryKind KindOf(const std::string& path) override;
  bool Exists(const std::string& path) override;

 private:
  class Opener;

  // Whether files below `directory` are read plainly.
  bool ReadPlainly(int directory);
  void MarkPlain(dev_t device);

  bool together_;
  BatchReader readTogether_;
  std::atomic<bool> anyPlain_ = false;
  std::mutex plainMutex_;
  std::vector<dev_t> plainDevices_;  // file systems whose batched reads gave too much
};

}  // namespace tallisk

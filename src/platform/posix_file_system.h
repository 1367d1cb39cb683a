#pragma once

#include "file_system.h"

namespace tallisk {

// FileSystem over POSIX calls; paths are used as bytes, never decoded. Directories are read
// with getdents64 and files opened with openat relative to their directory. OpenFiles opens,
// reads and closes a batch of small files with one system call where the kernel has io_uring.
class PosixFileSystem final : public FileSystem {
 public:
  // `together` false: OpenFiles opens one by one, as on a kernel without io_uring.
  explicit PosixFileSystem(bool together = true) : together_(together) {}

  void OpenFiles(std::span<FileOpening> files) override;
  std::unique_ptr<Directory> OpenDirectory(const std::string& path) override;
  std::unique_ptr<InputFile> OpenRead(const std::string& path) override;
  std::unique_ptr<OutputFile> Create(const std::string& path) override;

 private:
  bool together_;
};

}  // namespace tallisk

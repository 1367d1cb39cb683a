#pragma once

#include "file_system.h"

namespace tallisk {

// FileSystem over POSIX calls; paths are used as bytes, never decoded. Directories are read
// with getdents64 and files opened with openat relative to their directory.
class PosixFileSystem final : public FileSystem {
 public:
  std::unique_ptr<Directory> OpenDirectory(const std::string& path) override;
  std::unique_ptr<InputFile> OpenRead(const std::string& path) override;
  std::unique_ptr<OutputFile> Create(const std::string& path) override;
};

}  // namespace tallisk

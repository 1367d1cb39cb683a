#pragma once

#include "file_system.h"

namespace tallisk {

// FileSystem over POSIX calls; paths are used as bytes, never decoded.
class PosixFileSystem final : public FileSystem {
 public:
  std::vector<DirEntry> ListFiles(const std::string& directory, const std::string& mask) override;
  std::vector<DirEntry> ListDirectories(const std::string& directory) override;
  std::unique_ptr<InputFile> OpenRead(const std::string& path) override;
  std::unique_ptr<OutputFile> Create(const std::string& path) override;
};

}  // namespace tallisk

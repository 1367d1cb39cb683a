#pragma once

#include <string>

#include "platform/io_error.h"
#include "platform/posix_file_system.h"

namespace tallisk::testing {

// The real file system, except that opening one chosen path fails with `code`: running as
// root, permissions cannot make a file unreadable.
class FaultyFileSystem final : public FileSystem {
 public:
  FaultyFileSystem(std::string failingPath, int code)
      : failingPath_(std::move(failingPath)), code_(code) {}

  std::vector<DirEntry> ListFiles(const std::string& d, const std::string& m) override {
    return real_.ListFiles(d, m);
  }
  std::vector<DirEntry> ListDirectories(const std::string& d) override {
    return real_.ListDirectories(d);
  }
  std::unique_ptr<InputFile> OpenRead(const std::string& path) override {
    if (path == failingPath_) throw IoError(code_);
    return real_.OpenRead(path);
  }
  std::unique_ptr<OutputFile> Create(const std::string& path) override {
    if (path == failingPath_) throw IoError(code_);
    return real_.Create(path);
  }

 private:
  PosixFileSystem real_;
  std::string failingPath_;
  int code_;
};

}  // namespace tallisk::testing

#pragma once

#include <map>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/file_system.h"
#include "support/memory_file.h"

namespace tallisk::testing {

// Files held in memory and read back in chunks of `chunk` bytes; only reading is supported.
class MemoryFileSystem final : public FileSystem {
 public:
  explicit MemoryFileSystem(std::size_t chunk) : chunk_(chunk) {}

  std::map<std::string, std::string> files;

  std::unique_ptr<Directory> OpenDirectory(const std::string&) override { return nullptr; }
  std::unique_ptr<InputFile> OpenRead(const std::string& path) override {
    const auto it = files.find(path);
    if (it == files.end()) return nullptr;
    return std::make_unique<MemoryInputFile>(it->second, chunk_);
  }
  std::unique_ptr<OutputFile> Create(const std::string&) override {
    throw std::logic_error("MemoryFileSystem cannot write");
  }

 private:
  std::size_t chunk_;
};

}  // namespace tallisk::testing

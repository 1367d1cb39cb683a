#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "platform/posix_file_system.h"

namespace tallisk::testing {

// The real file system, with a hook that runs with the full path before any file is opened for
// reading or created; the hook may throw to make that open fail. Files may be opened on the
// engine's worker threads: a hook must be safe to call from several threads at once.
class HookedFileSystem : public FileSystem {
 public:
  std::function<void(const std::string&)> beforeOpen;
  // Runs with the full path (ending in "/") before a directory is opened; may throw.
  std::function<void(const std::string&)> beforeOpenDirectory;
  // Counted on whichever thread opens or lists.
  std::atomic<int> opened = 0;    // files opened for reading
  std::atomic<int> listings = 0;  // directories listed
  std::atomic<int> directoriesOpened = 0;

  std::unique_ptr<Directory> OpenDirectory(const std::string& path) override {
    ++directoriesOpened;
    if (beforeOpenDirectory) beforeOpenDirectory(path);
    std::unique_ptr<Directory> real = real_.OpenDirectory(path);
    if (!real) return nullptr;
    return std::make_unique<HookedDirectory>(*this, std::move(real), path);
  }
  std::unique_ptr<InputFile> OpenRead(const std::string& path) override {
    Opening(path);
    return real_.OpenRead(path);
  }
  std::unique_ptr<OutputFile> Create(const std::string& path) override {
    if (beforeOpen) beforeOpen(path);
    return real_.Create(path);
  }

 private:
  class HookedDirectory final : public Directory {
   public:
    HookedDirectory(HookedFileSystem& fs, std::unique_ptr<Directory> real, std::string path)
        : fs_(fs), real_(std::move(real)), path_(std::move(path)) {
      if (path_.empty() || path_.back() != '/') path_.push_back('/');
    }
    std::vector<DirEntry> Entries() override {
      ++fs_.listings;
      return real_->Entries();
    }
    EntryKind Resolve(const std::string& name) override { return real_->Resolve(name); }
    std::unique_ptr<InputFile> OpenFile(const std::string& name) override {
      fs_.Opening(path_ + name);
      return real_->OpenFile(name);
    }
    std::unique_ptr<Directory> OpenDirectory(const std::string& name) override {
      ++fs_.directoriesOpened;
      if (fs_.beforeOpenDirectory) fs_.beforeOpenDirectory(path_ + name + "/");
      std::unique_ptr<Directory> real = real_->OpenDirectory(name);
      if (!real) return nullptr;
      return std::make_unique<HookedDirectory>(fs_, std::move(real), path_ + name);
    }

   private:
    HookedFileSystem& fs_;
    std::unique_ptr<Directory> real_;
    std::string path_;
  };

  void Opening(const std::string& path) {
    ++opened;
    if (beforeOpen) beforeOpen(path);
  }

  PosixFileSystem real_;
};

}  // namespace tallisk::testing

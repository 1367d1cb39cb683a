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
  // Runs with the full path (ending in "/") before a directory opened through another is
  // listed; may throw to make the listing fail.
  std::function<void(const std::string&)> beforeList;
  // Runs with the full path and the offset before each read of a file opened through a
  // directory; may throw to make that read fail.
  std::function<void(const std::string&, std::int64_t)> beforeRead;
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
  class HookedInput final : public InputFile {
   public:
    HookedInput(HookedFileSystem& fs, std::unique_ptr<InputFile> real, std::string path)
        : fs_(fs), real_(std::move(real)), path_(std::move(path)) {}
    std::size_t Read(char* buffer, std::size_t capacity) override {
      fs_.beforeRead(path_, offset_);
      const std::size_t got = real_->Read(buffer, capacity);
      offset_ += static_cast<std::int64_t>(got);
      return got;
    }
    std::size_t ReadAt(std::int64_t offset, char* buffer, std::size_t capacity) override {
      fs_.beforeRead(path_, offset);
      return real_->ReadAt(offset, buffer, capacity);
    }
    FileId Id() const override { return real_->Id(); }
    std::int64_t Size() const override { return real_->Size(); }

   private:
    HookedFileSystem& fs_;
    std::unique_ptr<InputFile> real_;
    std::string path_;
    std::int64_t offset_ = 0;
  };

  class HookedDirectory final : public Directory {
   public:
    HookedDirectory(HookedFileSystem& fs, std::unique_ptr<Directory> real, std::string path)
        : fs_(fs), real_(std::move(real)), path_(std::move(path)) {
      if (path_.empty() || path_.back() != '/') path_.push_back('/');
    }
    std::vector<DirEntry> Entries() override {
      ++fs_.listings;
      if (fs_.beforeList) fs_.beforeList(path_);
      return real_->Entries();
    }
    EntryKind Resolve(const std::string& name) override { return real_->Resolve(name); }
    std::unique_ptr<InputFile> OpenFile(const std::string& name) override {
      fs_.Opening(path_ + name);
      std::unique_ptr<InputFile> real = real_->OpenFile(name);
      if (!real || !fs_.beforeRead) return real;
      return std::make_unique<HookedInput>(fs_, std::move(real), path_ + name);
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

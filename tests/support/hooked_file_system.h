#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/posix_file_system.h"

namespace tallisk::testing {

// The real file system, with a hook that runs with the full path before any file is opened for
// reading or created; the hook may throw to make that open fail. Files may be opened on the
// engine's worker threads: a hook must be safe to call from several threads at once. Files
// opened together go through the real file system's openers (io_uring where the kernel has
// it, unless `together` is false), the hooks running first.
class HookedFileSystem : public FileSystem {
 public:
  explicit HookedFileSystem(bool together = true) : real_(together) {}

  std::function<void(const std::string&)> beforeOpen;
  // Runs with the full path (ending in "/") before a directory is opened; may throw.
  std::function<void(const std::string&)> beforeOpenDirectory;
  // Runs with the full path (ending in "/") before a directory opened through another is
  // listed; may throw to make the listing fail.
  std::function<void(const std::string&)> beforeList;
  // Runs with the full path before the kind of an entry is asked for; may throw to make that
  // fail.
  std::function<void(const std::string&)> beforeResolve;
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
  EntryKind KindOf(const std::string& path) override { return real_.KindOf(path); }
  bool OwnDescriptors() override { return real_.OwnDescriptors(); }
  std::unique_ptr<FileOpener> NewOpener() override {
    return std::make_unique<HookedOpener>(*this, real_.NewOpener());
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
  class HookedOpener final : public FileOpener {
   public:
    HookedOpener(HookedFileSystem& fs, std::unique_ptr<FileOpener> real)
        : fs_(fs), real_(std::move(real)) {}

    void OpenFiles(std::span<FileOpening> files) override {
      std::vector<FileOpening> real;
      std::vector<FileOpening*> asked;  // the opening each of `real` answers
      real.reserve(files.size());
      for (FileOpening& opening : files) {
        auto* directory = dynamic_cast<HookedDirectory*>(opening.directory);
        if (!directory) {
          FileOpener::OpenFiles(std::span(&opening, 1));
          continue;
        }
        try {
          fs_.Opening(directory->path_ + *opening.name);
        } catch (...) {
          opening.error = std::current_exception();
          continue;
        }
        real.push_back(FileOpening{directory->real_.get(), opening.name, {}, {}});
        asked.push_back(&opening);
      }
      real_->OpenFiles(real);
      for (std::size_t i = 0; i < real.size(); ++i) {
        FileOpening& opening = *asked[i];
        opening.error = real[i].error;
        opening.file =
            fs_.Wrap(std::move(real[i].file),
                     static_cast<HookedDirectory*>(opening.directory)->path_ + *opening.name);
      }
    }

   private:
    HookedFileSystem& fs_;
    std::unique_ptr<FileOpener> real_;
  };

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
    friend class HookedFileSystem;
    friend class HookedOpener;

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
    EntryKind Resolve(const std::string& name) override {
      if (fs_.beforeResolve) fs_.beforeResolve(path_ + name);
      return real_->Resolve(name);
    }
    std::unique_ptr<InputFile> OpenFile(const std::string& name) override {
      fs_.Opening(path_ + name);
      return fs_.Wrap(real_->OpenFile(name), path_ + name);
    }
    std::unique_ptr<Directory> OpenDirectory(const std::string& name) override {
      ++fs_.directoriesOpened;
      if (fs_.beforeOpenDirectory) fs_.beforeOpenDirectory(path_ + name + "/");
      std::unique_ptr<Directory> real = real_->OpenDirectory(name);
      if (!real) return nullptr;
      return std::make_unique<HookedDirectory>(fs_, std::move(real), path_ + name);
    }
    std::unique_ptr<Directory> OpenDirectoryBelow(std::string_view relative) override {
      ++fs_.directoriesOpened;
      const std::string path = path_ + std::string(relative);
      if (fs_.beforeOpenDirectory) fs_.beforeOpenDirectory(path + "/");
      std::unique_ptr<Directory> real = real_->OpenDirectoryBelow(relative);
      if (!real) return nullptr;
      return std::make_unique<HookedDirectory>(fs_, std::move(real), path);
    }

   private:
    HookedFileSystem& fs_;
    std::unique_ptr<Directory> real_;
    std::string path_;
  };

  // A file opened through a directory, watched when reads have a hook.
  std::unique_ptr<InputFile> Wrap(std::unique_ptr<InputFile> real, std::string path) {
    if (!real || !beforeRead) return real;
    return std::make_unique<HookedInput>(*this, std::move(real), std::move(path));
  }

  void Opening(const std::string& path) {
    ++opened;
    if (beforeOpen) beforeOpen(path);
  }

  PosixFileSystem real_;
};

}  // namespace tallisk::testing

#include "posix_file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "io_error.h"
#include "mask_match.h"
#include "name_order.h"

namespace tallisk {
namespace {

// Closes a directory stream on every way out of a listing.
class DirHandle {
 public:
  explicit DirHandle(const std::string& path) : dir_(opendir(path.c_str())) {}
  ~DirHandle() {
    if (dir_) closedir(dir_);
  }
  DirHandle(const DirHandle&) = delete;
  DirHandle& operator=(const DirHandle&) = delete;

  DIR* get() const { return dir_; }

 private:
  DIR* dir_;
};

bool IsDotOrDotDot(const char* name) {
  return name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

void SortByName(std::vector<DirEntry>& entries) {
  std::sort(entries.begin(), entries.end(),
            [](const DirEntry& a, const DirEntry& b) { return NameLess(a.name, b.name); });
}

FileId IdOf(const struct stat& st) {
  return FileId{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
}

class PosixInputFile final : public InputFile {
 public:
  PosixInputFile(int fd, FileId id) : fd_(fd), id_(id) {}
  ~PosixInputFile() override { close(fd_); }
  PosixInputFile(const PosixInputFile&) = delete;
  PosixInputFile& operator=(const PosixInputFile&) = delete;

  std::size_t Read(char* buffer, std::size_t capacity) override {
    for (;;) {
      const ssize_t got = read(fd_, buffer, capacity);
      if (got >= 0) return static_cast<std::size_t>(got);
      if (errno != EINTR) throw IoError::FromErrno(errno);
    }
  }

  FileId Id() const override { return id_; }

 private:
  int fd_;
  FileId id_;
};

class PosixOutputFile final : public OutputFile {
 public:
  PosixOutputFile(int fd, FileId id) : fd_(fd), id_(id) { buffer_.reserve(kCapacity); }

  ~PosixOutputFile() override {
    if (fd_ < 0) return;
    try {
      Flush();
    } catch (const IoError&) {
      // The error that ended the run is the one the user sees.
    }
    close(fd_);
  }

  PosixOutputFile(const PosixOutputFile&) = delete;
  PosixOutputFile& operator=(const PosixOutputFile&) = delete;

  void Write(const char* data, std::size_t size) override {
    if (buffer_.size() + size > kCapacity) {
      Flush();
      if (size >= kCapacity) {
        WriteAll(data, size);
        return;
      }
    }
    buffer_.insert(buffer_.end(), data, data + size);
  }

  void Close() override {
    if (fd_ < 0) return;
    Flush();
    const int fd = fd_;
    fd_ = -1;
    if (close(fd) != 0 && errno != EINTR) throw IoError::FromErrno(errno);
  }

  FileId Id() const override { return id_; }

 private:
  static constexpr std::size_t kCapacity = 64 * 1024;

  void Flush() {
    // Cleared first, so a failed write is not tried again when the file is closed.
    std::vector<char> pending;
    pending.swap(buffer_);
    buffer_.reserve(kCapacity);
    WriteAll(pending.data(), pending.size());
  }

  void WriteAll(const char* data, std::size_t size) {
    while (size > 0) {
      const ssize_t put = write(fd_, data, size);
      if (put < 0) {
        if (errno == EINTR) continue;
        throw IoError::FromErrno(errno);
      }
      data += put;
      size -= static_cast<std::size_t>(put);
    }
  }

  int fd_;
  FileId id_;
  std::vector<char> buffer_;
};

}  // namespace

std::vector<DirEntry> PosixFileSystem::ListFiles(const std::string& directory,
                                                 const std::string& mask) {
  std::vector<DirEntry> entries;
  DirHandle dir(directory);
  if (!dir.get()) return entries;
  const int dirFd = dirfd(dir.get());
  while (const dirent* entry = readdir(dir.get())) {
    if (IsDotOrDotDot(entry->d_name) || !MaskMatches(mask, entry->d_name)) continue;
    if (entry->d_type != DT_REG && entry->d_type != DT_LNK && entry->d_type != DT_UNKNOWN) {
      continue;
    }
    // Follows links: a link to a regular file counts with the size of that file; FIFOs,
    // devices and broken links are never listed, so nothing can block on opening them.
    struct stat st;
    if (fstatat(dirFd, entry->d_name, &st, 0) != 0 || !S_ISREG(st.st_mode)) continue;
    entries.push_back(DirEntry{entry->d_name, static_cast<std::int64_t>(st.st_size)});
  }
  SortByName(entries);
  return entries;
}

std::vector<DirEntry> PosixFileSystem::ListDirectories(const std::string& directory) {
  std::vector<DirEntry> entries;
  DirHandle dir(directory);
  if (!dir.get()) return entries;
  const int dirFd = dirfd(dir.get());
  while (const dirent* entry = readdir(dir.get())) {
    if (entry->d_name[0] == '.') continue;  // hidden, and "." and ".."
    bool isDirectory = entry->d_type == DT_DIR;
    if (entry->d_type == DT_UNKNOWN) {
      // A link to a directory is never entered, so a link cycle cannot make a walk endless.
      struct stat st;
      isDirectory =
          fstatat(dirFd, entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode);
    }
    if (isDirectory) entries.push_back(DirEntry{entry->d_name, 0});
  }
  SortByName(entries);
  return entries;
}

std::unique_ptr<InputFile> PosixFileSystem::OpenRead(const std::string& path) {
  // Non-blocking, so that a name that has turned into a FIFO cannot hang the run.
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    if (errno == ENOENT || errno == ENOTDIR) return nullptr;
    throw IoError::FromErrno(errno);
  }
  struct stat st;
  if (fstat(fd, &st) != 0) {
    const int err = errno;
    close(fd);
    throw IoError::FromErrno(err);
  }
  if (!S_ISREG(st.st_mode)) {
    close(fd);
    return nullptr;
  }
  return std::make_unique<PosixInputFile>(fd, IdOf(st));
}

std::unique_ptr<OutputFile> PosixFileSystem::Create(const std::string& path) {
  const int fd =
      open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0666);
  if (fd < 0) throw IoError::FromErrno(errno);
  struct stat st;
  if (fstat(fd, &st) != 0 || fcntl(fd, F_SETFL, 0) != 0) {
    const int err = errno;
    close(fd);
    throw IoError::FromErrno(err);
  }
  return std::make_unique<PosixOutputFile>(fd, IdOf(st));
}

}  // namespace tallisk

#include "posix_file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "file_ring.h"
#include "io_error.h"
#include "started_file.h"
#include "unique_fd.h"
#include "write_all.h"

namespace tallisk {
namespace {

// Non-blocking, so that a name that has turned into a FIFO cannot hang the run.
constexpr int kReadFlags = O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
constexpr int kDirectoryFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;

FileId IdOf(const struct stat& st) {
  return FileId{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
}

class PosixInputFile final : public InputFile {
 public:
  PosixInputFile(UniqueFd fd, const struct stat& st)
      : fd_(std::move(fd)), id_(IdOf(st)), size_(static_cast<std::int64_t>(st.st_size)) {}

  std::size_t Read(char* buffer, std::size_t capacity) override {
    for (;;) {
      const ssize_t got = read(fd_.get(), buffer, capacity);
      if (got >= 0) return static_cast<std::size_t>(got);
      if (errno != EINTR) throw IoError::FromErrno(errno);
    }
  }

  std::size_t ReadAt(std::int64_t offset, char* buffer, std::size_t capacity) override {
    for (;;) {
      const ssize_t got = pread(fd_.get(), buffer, capacity, static_cast<off_t>(offset));
      if (got >= 0) return static_cast<std::size_t>(got);
      if (errno != EINTR) throw IoError::FromErrno(errno);
    }
  }

  FileId Id() const override { return id_; }
  std::int64_t Size() const override { return size_; }

 private:
  UniqueFd fd_;
  FileId id_;
  std::int64_t size_;
};

// The file behind an open descriptor; nullptr unless it is a regular file.
std::unique_ptr<InputFile> InputFrom(UniqueFd fd) {
  struct stat st;
  if (fstat(fd.get(), &st) != 0) throw IoError::FromErrno(errno);
  if (!S_ISREG(st.st_mode)) return nullptr;
  return std::make_unique<PosixInputFile>(std::move(fd), st);
}

// A name that has gone, or turned into something that cannot be opened as a file, between
// listing and opening: counted as an empty file.
bool Vanished(int err) {
  return err == ENOENT || err == ENOTDIR || err == ELOOP;
}

class PosixDirectory final : public Directory {
 public:
  explicit PosixDirectory(UniqueFd fd) : fd_(std::move(fd)) {}

  int fd() const { return fd_.get(); }

  std::vector<DirEntry> Entries() override {
    std::vector<DirEntry> entries;
    alignas(8) static thread_local char buffer[64 * 1024];
    for (;;) {
      const ssize_t got = getdents64(fd_.get(), buffer, sizeof buffer);
      if (got < 0) {
        if (errno == EINTR) continue;
        throw IoError::FromErrno(errno);
      }
      if (got == 0) break;
      for (ssize_t at = 0; at < got;) {
        const auto* entry = reinterpret_cast<const struct dirent64*>(buffer + at);
        at += entry->d_reclen;
        const char* name = entry->d_name;
        if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'))) continue;
        entries.push_back(DirEntry{name, KindOf(entry->d_type)});
      }
    }
    return entries;
  }

  EntryKind Resolve(const std::string& name) override {
    struct stat st;
    if (fstatat(fd_.get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) return EntryKind::kOther;
    if (S_ISDIR(st.st_mode)) return EntryKind::kDirectory;
    if (S_ISLNK(st.st_mode) && fstatat(fd_.get(), name.c_str(), &st, 0) != 0) {
      return EntryKind::kOther;  // broken, or a loop
    }
    return S_ISREG(st.st_mode) ? EntryKind::kFile : EntryKind::kOther;
  }

  std::unique_ptr<InputFile> OpenFile(const std::string& name) override {
    UniqueFd fd(openat(fd_.get(), name.c_str(), kReadFlags));
    if (!fd) {
      if (Vanished(errno)) return nullptr;
      throw IoError::FromErrno(errno);
    }
    return InputFrom(std::move(fd));
  }

  std::unique_ptr<Directory> OpenDirectory(const std::string& name) override {
    UniqueFd fd(openat(fd_.get(), name.c_str(), kDirectoryFlags | O_NOFOLLOW));
    if (!fd) {
      if (Vanished(errno)) return nullptr;
      throw IoError::FromErrno(errno);
    }
    return std::make_unique<PosixDirectory>(std::move(fd));
  }

 private:
  static EntryKind KindOf(unsigned char type) {
    switch (type) {
      case DT_REG:
        return EntryKind::kFile;
      case DT_DIR:
        return EntryKind::kDirectory;
      case DT_LNK:
        return EntryKind::kLink;
      case DT_UNKNOWN:
        return EntryKind::kUnknown;
      default:
        return EntryKind::kOther;
    }
  }

  UniqueFd fd_;
};

class PosixOutputFile final : public OutputFile {
 public:
  PosixOutputFile(UniqueFd fd, FileId id) : fd_(std::move(fd)), id_(id) {
    buffer_.reserve(kCapacity);
  }

  ~PosixOutputFile() override {
    if (!fd_) return;
    try {
      Flush();
    } catch (const IoError&) {
      // The error that ended the run is the one the user sees.
    }
  }

  PosixOutputFile(const PosixOutputFile&) = delete;
  PosixOutputFile& operator=(const PosixOutputFile&) = delete;

  void Write(const char* data, std::size_t size) override {
    if (buffer_.size() + size > kCapacity) {
      Flush();
      if (size >= kCapacity) {
        Put(data, size);
        return;
      }
    }
    buffer_.insert(buffer_.end(), data, data + size);
  }

  void Flush() override {
    if (buffer_.empty()) return;
    const int err = WriteAll(fd_.get(), buffer_.data(), buffer_.size());
    buffer_.clear();  // a failed write is not tried again when the file is closed
    if (err != 0) throw IoError::FromErrno(err);
  }

  void Close() override {
    if (!fd_) return;
    Flush();
    if (fd_.Close() != 0 && errno != EINTR) throw IoError::FromErrno(errno);
  }

  FileId Id() const override { return id_; }

 private:
  static constexpr std::size_t kCapacity = 64 * 1024;

  void Put(const char* data, std::size_t size) {
    if (const int err = WriteAll(fd_.get(), data, size)) throw IoError::FromErrno(err);
  }

  UniqueFd fd_;
  FileId id_;
  std::vector<char> buffer_;
};

// What a batch gave for `opening`, whose start `read` holds in `block`. A file that the batch
// did not open and read leaves it to be opened the usual way.
void Settle(FileOpening& opening, const RingRead& read, StartBlock& block) {
  const bool unread = read.opened == 0 && (read.got == -EAGAIN || read.got == -ECANCELED);
  if (!read.done || read.late || read.opened == -EAGAIN || unread) {
    opening.file = opening.directory->OpenFile(*opening.name);
  } else if (read.opened < 0) {
    if (!Vanished(-read.opened)) throw IoError::FromErrno(-read.opened);
  } else if (read.got == -EISDIR) {
    // It has turned into a directory since it was listed: no regular file.
  } else if (read.got < 0) {
    throw IoError::FromErrno(-read.got);
  } else {
    const auto got = static_cast<std::size_t>(read.got);
    // A regular file reads short only at its end; a full block may have more behind it,
    // read through the file opened again, whose stat also tells whether it is regular.
    std::unique_ptr<InputFile> rest;
    if (got == read.capacity) {
      rest = opening.directory->OpenFile(*opening.name);
      if (!rest) return;
    }
    opening.file = std::make_unique<StartedFile>(std::move(block), got, std::move(rest));
  }
}

}  // namespace

void PosixFileSystem::OpenFiles(std::span<FileOpening> files) {
  // Without a ring no buffer is taken: the files are opened one by one.
  if (!together_ || !CanReadTogether()) return FileSystem::OpenFiles(files);
  while (!files.empty()) {
    const std::span<FileOpening> batch = files.first(std::min(files.size(), kRingBatch));
    files = files.subspan(batch.size());
    const bool ours = std::all_of(batch.begin(), batch.end(), [](const FileOpening& opening) {
      return dynamic_cast<const PosixDirectory*>(opening.directory) != nullptr;
    });
    if (!ours) {
      FileSystem::OpenFiles(batch);
      continue;
    }
    RingRead reads[kRingBatch];
    StartBlock blocks[kRingBatch];
    const std::size_t count = batch.size();
    for (std::size_t i = 0; i < count; ++i) {
      blocks[i] = TakeStartBlock();
      reads[i] =
          RingRead{static_cast<const PosixDirectory*>(batch[i].directory)->fd(),
                   batch[i].name->c_str(), blocks[i].get(), static_cast<unsigned>(kStartBlock)};
    }
    const bool together = ReadTogether(std::span(reads, count));
    for (std::size_t i = 0; i < count; ++i) {
      if (together) {
        try {
          Settle(batch[i], reads[i], blocks[i]);
        } catch (...) {
          batch[i].error = std::current_exception();
        }
      }
      if (!together || reads[i].done) {
        GiveBackStartBlock(std::move(blocks[i]));
      } else {
        (void)blocks[i].release();  // the kernel may still write to it
      }
    }
    if (!together) FileSystem::OpenFiles(batch);
  }
}

std::unique_ptr<Directory> PosixFileSystem::OpenDirectory(const std::string& path) {
  UniqueFd fd(open(path.c_str(), kDirectoryFlags));
  if (!fd) {
    if (errno == ENOENT || errno == ENOTDIR) return nullptr;
    throw IoError::FromErrno(errno);
  }
  return std::make_unique<PosixDirectory>(std::move(fd));
}

std::unique_ptr<InputFile> PosixFileSystem::OpenRead(const std::string& path) {
  UniqueFd fd(open(path.c_str(), kReadFlags));
  if (!fd) {
    if (Vanished(errno)) return nullptr;
    throw IoError::FromErrno(errno);
  }
  return InputFrom(std::move(fd));
}

std::unique_ptr<OutputFile> PosixFileSystem::Create(const std::string& path) {
  UniqueFd fd(
      open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0666));
  if (!fd) throw IoError::FromErrno(errno);
  struct stat st;
  if (fstat(fd.get(), &st) != 0 || fcntl(fd.get(), F_SETFL, 0) != 0) {
    throw IoError::FromErrno(errno);
  }
  return std::make_unique<PosixOutputFile>(std::move(fd), IdOf(st));
}

}  // namespace tallisk

#include "posix_file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/openat2.h>
#include <sched.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

#include "file_ring.h"
#include "io_error.h"
#include "posix_file_id.h"
#include "started_file.h"
#include "unique_fd.h"

namespace tallisk {
namespace {

// Non-blocking, so that a name that has turned into a FIFO cannot hang the run.
constexpr int kReadFlags = O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
constexpr int kDirectoryFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;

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

// What opening a file for reading gave: `fd`, or nothing where its name has vanished (errno
// still tells why the open failed); any other failure throws.
std::unique_ptr<InputFile> OpenedInput(UniqueFd fd) {
  if (!fd) {
    if (Vanished(errno)) return nullptr;
    throw IoError::FromErrno(errno);
  }
  return InputFrom(std::move(fd));
}

class PosixDirectory final : public Directory {
 public:
  explicit PosixDirectory(UniqueFd fd) : fd_(std::move(fd)) {}

  int fd() const { return fd_.get(); }

  std::vector<DirEntry> Entries() override {
    std::vector<DirEntry> entries;
    constexpr std::size_t kListing = 64 * 1024;
    const auto listing = std::make_unique_for_overwrite<std::uint64_t[]>(kListing / 8);
    char* const buffer = reinterpret_cast<char*>(listing.get());
    for (;;) {
      const ssize_t got = getdents64(fd_.get(), buffer, kListing);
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
    if (fstatat(fd_.get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
      // A name that has gone, or that may not be looked at, holds nothing to count.
      if (Vanished(errno) || errno == EACCES || errno == EPERM) return EntryKind::kOther;
      throw IoError::FromErrno(errno);
    }
    if (S_ISDIR(st.st_mode)) return EntryKind::kDirectory;
    if (S_ISLNK(st.st_mode) && fstatat(fd_.get(), name.c_str(), &st, 0) != 0) {
      // Broken, or a loop, or leading where it may not: nothing to count. Only a failure to
      // read what is there is an error.
      if (errno != EIO) return EntryKind::kOther;
      throw IoError::FromErrno(errno);
    }
    return S_ISREG(st.st_mode) ? EntryKind::kFile : EntryKind::kOther;
  }

  std::unique_ptr<InputFile> OpenFile(const std::string& name) override {
    return OpenedInput(UniqueFd(openat(fd_.get(), name.c_str(), kReadFlags)));
  }

  std::unique_ptr<Directory> OpenDirectory(const std::string& name) override {
    UniqueFd fd(openat(fd_.get(), name.c_str(), kDirectoryFlags | O_NOFOLLOW));
    if (!fd) {
      if (Vanished(errno)) return nullptr;
      throw IoError::FromErrno(errno);
    }
    return std::make_unique<PosixDirectory>(std::move(fd));
  }

  // One call where the kernel resolves a path without links; one name at a time where it
  // cannot, or the path is too long for one call.
  std::unique_ptr<Directory> OpenDirectoryBelow(std::string_view relative) override {
    if (relative.size() < PATH_MAX) {
      open_how how{};
      how.flags = kDirectoryFlags | O_NOFOLLOW;
      how.resolve = RESOLVE_NO_SYMLINKS | RESOLVE_BENEATH;
      const std::string path(relative);
      const long got = syscall(SYS_openat2, fd_.get(), path.c_str(), &how, sizeof how);
      if (got >= 0) return std::make_unique<PosixDirectory>(UniqueFd(static_cast<int>(got)));
      if (Vanished(errno)) return nullptr;
      // Without openat2 (an old kernel, a filter on calls), or a name too long: by names.
      if (errno != ENOSYS && errno != EPERM && errno != E2BIG && errno != ENAMETOOLONG) {
        throw IoError::FromErrno(errno);
      }
    }
    return Directory::OpenDirectoryBelow(relative);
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

// What a batch gave for `opening`, whose start `read` holds in `block`. A file that the batch
// did not open and read leaves it to be opened the usual way. Returns the device of a file
// that the batch read more of than it holds: that file is opened again to be read plainly.
std::optional<dev_t> Settle(FileOpening& opening, const RingRead& read, StartBlock& block,
                            const std::shared_ptr<StartBlocks>& spares) {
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
    // The batch read whatever the name held: it is taken only from a regular file, and never
    // beyond its size (some file systems hand a batched read the file over and over). The
    // batch took the name's statx alongside; where that failed, it is taken here.
    struct stat st;
    const int directory = static_cast<const PosixDirectory*>(opening.directory)->fd();
    if (read.stat && read.statted == 0) {
      st.st_mode = read.stat->stx_mode;
      st.st_size = static_cast<off_t>(read.stat->stx_size);
      st.st_ino = read.stat->stx_ino;
      st.st_dev = makedev(read.stat->stx_dev_major, read.stat->stx_dev_minor);
    } else if (fstatat(directory, opening.name->c_str(), &st, 0) != 0) {
      if (!Vanished(errno)) throw IoError::FromErrno(errno);
      return {};
    }
    if (!S_ISREG(st.st_mode)) {
      // It has turned into something else since it was listed: no regular file.
    } else if (std::cmp_greater(got, st.st_size)) {
      opening.file = opening.directory->OpenFile(*opening.name);
      return st.st_dev;
    } else {
      // A regular file reads short only at its end; a full block may have more behind it,
      // read through the file opened again.
      std::unique_ptr<InputFile> rest;
      if (got == read.capacity) {
        rest = opening.directory->OpenFile(*opening.name);
        if (!rest) return {};
      }
      opening.file =
          std::make_unique<StartedFile>(spares, std::move(block), got, IdOf(st),
                                        static_cast<std::int64_t>(st.st_size), std::move(rest));
    }
  }
  return {};
}

}  // namespace

// One thread's ring, kept from its first batch on, and the buffers of its batches.
class PosixFileSystem::Opener final : public FileOpener {
 public:
  explicit Opener(PosixFileSystem& fs) : fs_(fs) {}

  void OpenFiles(std::span<FileOpening> files) override {
    // A single file is opened the usual way until the thread has a ring: setting one up costs
    // more than it saves on one file, but once there, one call through it beats four.
    if (!fs_.together_ || (files.size() < 2 && !ring_) || !Ring().usable()) {
      return FileOpener::OpenFiles(files);
    }
    while (!files.empty()) {
      const std::span<FileOpening> batch = files.first(std::min(files.size(), kRingBatch));
      files = files.subspan(batch.size());
      const bool ours = std::all_of(batch.begin(), batch.end(), [this](const FileOpening& opening) {
        const auto* directory = dynamic_cast<const PosixDirectory*>(opening.directory);
        return directory != nullptr && !fs_.ReadPlainly(directory->fd());
      });
      if (ours) {
        OpenTogether(batch);
      } else {
        FileOpener::OpenFiles(batch);
      }
    }
  }

 private:
  FileRing& Ring() {
    if (!ring_) ring_.emplace();
    return *ring_;
  }

  void OpenTogether(std::span<FileOpening> batch) {
    RingRead reads[kRingBatch];
    StartBlock blocks[kRingBatch];
    const std::size_t count = batch.size();
    for (std::size_t i = 0; i < count; ++i) {
      blocks[i] = spares_->Take();
      reads[i] =
          RingRead{static_cast<const PosixDirectory*>(batch[i].directory)->fd(),
                   batch[i].name->c_str(), blocks[i].get(), static_cast<unsigned>(kStartBlock)};
      reads[i].stat = &stats_[i];
    }
    const bool together = fs_.readTogether_(*ring_, std::span(reads, count));
    bool broken = false;
    for (std::size_t i = 0; i < count; ++i) {
      if (together) {
        try {
          if (const std::optional<dev_t> misread = Settle(batch[i], reads[i], blocks[i], spares_)) {
            fs_.MarkPlain(*misread);
          }
        } catch (...) {
          batch[i].error = std::current_exception();
        }
      }
      if (!together || reads[i].done) {
        spares_->GiveBack(std::move(blocks[i]));
      } else {
        (void)blocks[i].release();  // the kernel may still write to it
        broken = true;
      }
    }
    if (broken) {
      // Nor may the kernel's statx of those files go anywhere that is used again.
      (void)stats_.release();
      stats_ = std::make_unique<struct statx[]>(kRingBatch);
    }
    if (!together) FileOpener::OpenFiles(batch);
  }

  PosixFileSystem& fs_;
  std::unique_ptr<struct statx[]> stats_ = std::make_unique<struct statx[]>(kRingBatch);
  std::shared_ptr<StartBlocks> spares_ = std::make_shared<StartBlocks>();
  std::optional<FileRing> ring_;  // set up at the first batch
};

std::unique_ptr<FileOpener> PosixFileSystem::NewOpener() {
  return std::make_unique<Opener>(*this);
}

bool PosixFileSystem::ReadPlainly(int directory) {
  if (!anyPlain_.load(std::memory_order_acquire)) return false;
  struct stat st;
  if (fstat(directory, &st) != 0) return true;
  const std::lock_guard lock(plainMutex_);
  return std::find(plainDevices_.begin(), plainDevices_.end(), st.st_dev) != plainDevices_.end();
}

void PosixFileSystem::MarkPlain(dev_t device) {
  const std::lock_guard lock(plainMutex_);
  if (std::find(plainDevices_.begin(), plainDevices_.end(), device) == plainDevices_.end()) {
    plainDevices_.push_back(device);
  }
  anyPlain_.store(true, std::memory_order_release);
}

std::unique_ptr<Directory> PosixFileSystem::OpenDirectory(const std::string& path) {
  UniqueFd fd(open(path.c_str(), kDirectoryFlags));
  if (!fd) {
    if (errno == ENOENT || errno == ENOTDIR) return nullptr;
    throw IoError::FromErrno(errno);
  }
  return std::make_unique<PosixDirectory>(std::move(fd));
}

#if defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define TALLISK_THREAD_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_THREAD__)
#define TALLISK_THREAD_SANITIZER 1
#endif

bool PosixFileSystem::OwnDescriptors() {
#ifdef TALLISK_THREAD_SANITIZER
  // ThreadSanitizer keeps one table of descriptors for the process: a number open in two
  // tables would look to it like one descriptor used in no order. Shared, the walk is the same.
  return false;
#else
  return unshare(CLONE_FILES) == 0;
#endif
}

std::unique_ptr<InputFile> PosixFileSystem::OpenRead(const std::string& path) {
  return OpenedInput(UniqueFd(open(path.c_str(), kReadFlags)));
}

std::string PosixFileSystem::CanonicalPath(const std::string& path) {
  const std::unique_ptr<char, decltype(&std::free)> resolved(realpath(path.c_str(), nullptr),
                                                             &std::free);
  return resolved ? std::string(resolved.get()) : path;
}

EntryKind PosixFileSystem::KindOf(const std::string& path) {
  struct stat st;
  if (stat(path.c_str(), &st) != 0) throw IoError::FromErrno(errno);
  if (S_ISREG(st.st_mode)) return EntryKind::kFile;
  return S_ISDIR(st.st_mode) ? EntryKind::kDirectory : EntryKind::kOther;
}

bool PosixFileSystem::Exists(const std::string& path) {
  return access(path.c_str(), F_OK) == 0 || (errno != ENOENT && errno != ENOTDIR);
}

}  // namespace tallisk

// The files PosixFileSystem writes: a new or regular file replaced safely at Close(), or a
// device or pipe written as it is.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>

#include "io_error.h"
#include "posix_file_id.h"
#include "posix_file_system.h"
#include "temporary_file.h"
#include "unique_fd.h"
#include "write_all.h"

namespace tallisk {
namespace {

constexpr int kDirectoryFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;

// A new or regular file that an output replaces at Close(): written under a name of its own
// beside it, so a run that fails leaves it as it was.
struct Replacement {
  std::string target;  // where links lead
  FileId targetId;
  bool placeholder = false;  // the target did not exist: an empty file holds its name meanwhile
  bool done = false;
  std::optional<TemporaryFile> temporary;

  Replacement() = default;
  Replacement(const Replacement&) = delete;
  Replacement& operator=(const Replacement&) = delete;
  ~Replacement() {
    struct stat st;
    if (placeholder && !done && stat(target.c_str(), &st) == 0 && IdOf(st) == targetId) {
      unlink(target.c_str());
    }
  }
};

class PosixOutputFile final : public OutputFile {
 public:
  PosixOutputFile(UniqueFd fd, FileId id, std::unique_ptr<Replacement> replacement = nullptr)
      : fd_(std::move(fd)), id_(id), replacement_(std::move(replacement)) {
    buffer_.reserve(kCapacity);
  }

  ~PosixOutputFile() override {
    if (!fd_ || replacement_) return;
    try {
      Flush();
    } catch (const IoError&) {
      // The error that ended the run is the one the user sees.
    }
  }

  PosixOutputFile(const PosixOutputFile&) = delete;
  PosixOutputFile& operator=(const PosixOutputFile&) = delete;

  void Write(const char* data, std::size_t size) override {
    written_ += static_cast<std::int64_t>(size);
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
    if (replacement_ && fsync(fd_.get()) != 0) throw IoError::FromErrno(errno);
    if (fd_.Close() != 0 && errno != EINTR) throw IoError::FromErrno(errno);
    if (!replacement_) return;
    if (const int err = replacement_->temporary->RenameTo(replacement_->target)) {
      throw IoError::FromErrno(err);
    }
    replacement_->done = true;
    SyncFolderOf(replacement_->target);
  }

  FileId Id() const override { return id_; }
  bool Is(const FileId& id) const override {
    return id == id_ || (replacement_ && id == replacement_->targetId);
  }
  bool IsTemporary(const FileId& id) const override { return replacement_ && id == id_; }
  std::int64_t Size() const override { return written_; }

  void TruncateTo(std::int64_t size) override {
    if (!replacement_ || size >= written_) return;
    const auto flushed = written_ - static_cast<std::int64_t>(buffer_.size());
    if (size >= flushed) {
      buffer_.resize(static_cast<std::size_t>(size - flushed));
    } else {
      buffer_.clear();
      if (ftruncate(fd_.get(), size) != 0 || lseek(fd_.get(), size, SEEK_SET) < 0) {
        throw IoError::FromErrno(errno);
      }
    }
    written_ = size;
  }

 private:
  static constexpr std::size_t kCapacity = 64 * 1024;

  void Put(const char* data, std::size_t size) {
    if (const int err = WriteAll(fd_.get(), data, size)) throw IoError::FromErrno(err);
  }

  // The rename is on disk only once its folder is; a failure here changes nothing the user
  // can act on.
  static void SyncFolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    if (const UniqueFd fd(open(folder.c_str(), kDirectoryFlags)); fd) fsync(fd.get());
  }

  UniqueFd fd_;
  FileId id_;
  std::unique_ptr<Replacement> replacement_;
  std::vector<char> buffer_;
  std::int64_t written_ = 0;
};

// A device or a pipe, written as it is.
std::unique_ptr<OutputFile> WriteInPlace(const std::string& path) {
  UniqueFd fd(
      open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0666));
  if (!fd) throw IoError::FromErrno(errno);
  struct stat st;
  if (fstat(fd.get(), &st) != 0 || fcntl(fd.get(), F_SETFL, 0) != 0) {
    throw IoError::FromErrno(errno);
  }
  return std::make_unique<PosixOutputFile>(std::move(fd), IdOf(st));
}

}  // namespace

std::unique_ptr<OutputFile> PosixFileSystem::Create(const std::string& path) {
  struct stat st;
  const bool exists = stat(path.c_str(), &st) == 0;
  if (!exists && errno != ENOENT) throw IoError::FromErrno(errno);
  if (exists && S_ISDIR(st.st_mode)) throw IoError::FromErrno(EISDIR);
  if (exists && !S_ISREG(st.st_mode)) return WriteInPlace(path);

  auto replacement = std::make_unique<Replacement>();
  replacement->target = path;
  if (exists) {
    // Replaced only where it could have been written.
    if (access(path.c_str(), W_OK) != 0) throw IoError::FromErrno(errno);
    char resolved[PATH_MAX];
    if (realpath(path.c_str(), resolved) != nullptr) replacement->target = resolved;
  } else {
    // The name is taken at once, so the run meets its output where it would have met a file
    // written in place.
    const UniqueFd fd(open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
    if (!fd) throw IoError::FromErrno(errno);
    if (fstat(fd.get(), &st) != 0) throw IoError::FromErrno(errno);
    replacement->placeholder = true;
  }
  replacement->targetId = IdOf(st);

  TemporaryFile& temporary = replacement->temporary.emplace(replacement->target);
  if (!temporary.Fd()) throw IoError::FromErrno(temporary.Error());
  UniqueFd fd = std::move(temporary.Fd());
  if (exists) {
    // The replaced file keeps its owner where that may be given, and its permissions.
    if (fchown(fd.get(), st.st_uid, st.st_gid) != 0) {
      // Only root may give a file away: it is then the user's own.
    }
    fchmod(fd.get(), st.st_mode & 07777);
  }
  struct stat written;
  if (fstat(fd.get(), &written) != 0) throw IoError::FromErrno(errno);
  return std::make_unique<PosixOutputFile>(std::move(fd), IdOf(written), std::move(replacement));
}

}  // namespace tallisk

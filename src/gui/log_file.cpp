#include "log_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <random>
#include <stdexcept>

#include "core/OrvoTools.h"
#include "platform/system_reason.h"
#include "platform/unique_fd.h"
#include "platform/write_all.h"

namespace tallisk {

namespace {

[[noreturn]] void ThrowCannotCreate(const std::string& path, int error) {
  const std::string full = path.starts_with('/') ? path : CurrentDir() + "/" + path;
  throw std::runtime_error("Datei \"" + full + "\" kann nicht erstellt werden. " +
                           SystemReason(error));
}

[[noreturn]] void ThrowWriteError() {
  throw std::runtime_error("Stream-Schreibfehler");
}

// A new file beside `target` under a name of its own, removed again unless it has been
// renamed onto the target.
class TemporaryFile {
 public:
  explicit TemporaryFile(const std::string& target) {
    std::random_device seed;
    std::minstd_rand random(seed());
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
      std::string name = target + ".";
      for (int i = 0; i < 6; ++i) name += kLetters[random() % (sizeof kLetters - 1)];
      // Created with the usual permissions, so the user's umask applies as to any new file.
      fd_ = UniqueFd(::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
      if (fd_) {
        name_ = std::move(name);
        return;
      }
      error_ = errno;
      if (error_ != EEXIST) return;
    }
  }
  ~TemporaryFile() {
    if (!name_.empty()) ::unlink(name_.c_str());
  }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  UniqueFd& Fd() { return fd_; }
  // Why the file could not be created.
  int Error() const { return error_; }

  // Renames the file onto `target`; returns 0 or the errno of the failed rename.
  int RenameTo(const std::string& target) {
    if (::rename(name_.c_str(), target.c_str()) != 0) return errno;
    name_.clear();
    return 0;
  }

 private:
  UniqueFd fd_;
  std::string name_;
  int error_ = 0;
};

}  // namespace

void SaveLogFile(const std::string& path, const std::vector<std::string>& entries) {
  std::string text;
  std::size_t length = 0;
  for (const std::string& entry : entries) length += entry.size() + 2;
  text.reserve(length);
  for (const std::string& entry : entries) {
    text += entry;
    text += "\r\n";
  }

  // What stands at the path now: a folder is not replaced, a file only when it may be written.
  std::string target = path;
  struct stat existing {};
  const bool exists = ::stat(path.c_str(), &existing) == 0;
  if (exists) {
    if (S_ISDIR(existing.st_mode)) ThrowCannotCreate(path, EISDIR);
    if (::access(path.c_str(), W_OK) != 0) ThrowCannotCreate(path, errno);
    char resolved[PATH_MAX];
    if (::realpath(path.c_str(), resolved) != nullptr) target = resolved;
  }

  TemporaryFile file(target);
  if (!file.Fd()) ThrowCannotCreate(path, file.Error());
  // The replaced file keeps its permissions.
  if (exists) ::fchmod(file.Fd().get(), existing.st_mode & 07777);
  if (WriteAll(file.Fd().get(), text.data(), text.size()) != 0 || ::fsync(file.Fd().get()) != 0 ||
      file.Fd().Close() != 0) {
    ThrowWriteError();
  }
  if (const int error = file.RenameTo(target); error != 0) ThrowCannotCreate(path, error);
}

}  // namespace tallisk

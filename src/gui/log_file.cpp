#include "log_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <stdexcept>

#include "core/text/OrvoTools.h"
#include "platform/system_reason.h"
#include "platform/temporary_file.h"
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

  // A device or a FIFO is written as it is: only a file is replaced.
  if (exists && !S_ISREG(existing.st_mode)) {
    // Non-blocking, so a FIFO that no one reads refuses at once instead of hanging.
    UniqueFd fd(::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (!fd) ThrowCannotCreate(path, errno);
    if (::fcntl(fd.get(), F_SETFL, 0) != 0 || WriteAll(fd.get(), text.data(), text.size()) != 0 ||
        fd.Close() != 0) {
      ThrowWriteError();
    }
    return;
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

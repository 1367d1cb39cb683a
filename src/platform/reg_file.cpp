#include "reg_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string_view>
#include <system_error>
#include <utility>

#include "reg_text.h"
#include "unique_fd.h"
#include "write_all.h"

namespace tallisk {
namespace {

namespace fs = std::filesystem;

// What mkostemp replaces with letters and digits at the end of a temporary's name.
constexpr std::string_view kRandomPart = "XXXXXX";

RegResult CodeFromErrno(int err) {
  switch (err) {
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
      return ERROR_ACCESS_DENIED;
    default:
      return ERROR_REGISTRY_IO_FAILED;
  }
}

fs::path FolderOf(const fs::path& file) {
  return file.has_parent_path() ? file.parent_path() : fs::path(".");
}

// The file a write replaces: the store itself, or the file a symbolic link to it leads to, so
// that a linked store (as dotfile managers set up) stays linked.
fs::path WriteTarget(const fs::path& file) {
  std::error_code error;
  if (!fs::is_symlink(file, error)) return file;
  fs::path target = fs::canonical(file, error);
  return error ? file : target;
}

// The name of a temporary for `file` without its random part, e.g. ".Tallisk.reg.". Built by
// appending: GCC 12 at -O3 reports a false -Wrestrict on the same text built with operator+.
std::string TempPrefix(const fs::path& file) {
  std::string prefix = ".";
  prefix += file.filename().native();
  prefix += '.';
  return prefix;
}

bool IsAsciiAlnum(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Removes the temporaries that writers of `file` killed while writing left behind. Only called
// under the lock, when no living writer has one. A temporary that cannot be removed stays.
void RemoveStaleTemporaries(const fs::path& file) {
  const std::string prefix = TempPrefix(file);
  std::error_code error;
  for (fs::directory_iterator entry(FolderOf(file), error), end; !error && entry != end;
       entry.increment(error)) {
    const std::string name = entry->path().filename().native();
    if (name.size() != prefix.size() + kRandomPart.size() || !name.starts_with(prefix) ||
        !std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix.size()), name.end(),
                     IsAsciiAlnum)) {
      continue;
    }
    std::error_code ignored;
    if (entry->symlink_status(ignored).type() == fs::file_type::regular) {
      fs::remove(entry->path(), ignored);
    }
  }
}

// Appends everything `fd` holds to `text`; 0 or the errno of the read that failed.
int ReadAll(int fd, std::string* text) {
  struct stat info;
  if (::fstat(fd, &info) == 0 && info.st_size > 0) {
    text->reserve(static_cast<std::size_t>(info.st_size));
  }
  char buffer[65536];
  while (true) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n == 0) return 0;
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    text->append(buffer, static_cast<std::size_t>(n));
  }
}

// Writes `text` to a temporary file beside `file`, flushes it to disk and renames it over
// `file`, so readers see either the old or the new store, never a part of one.
RegResult ReplaceFile(const fs::path& file, std::string_view text) {
  std::string temp = (FolderOf(file) / TempPrefix(file)).native();
  temp += kRandomPart;
  UniqueFd fd(::mkostemp(temp.data(), O_CLOEXEC));
  if (!fd) return CodeFromErrno(errno);
  int err = 0;
  struct stat old_file;
  if (::stat(file.c_str(), &old_file) == 0 && ::fchmod(fd.get(), old_file.st_mode & 07777) != 0) {
    err = errno;
  }
  if (err == 0) err = WriteAll(fd.get(), text.data(), text.size());
  if (err == 0 && ::fsync(fd.get()) != 0) err = errno;
  if (err == 0 && fd.Close() != 0) err = errno;
  if (err == 0 && ::rename(temp.c_str(), file.c_str()) != 0) err = errno;
  if (err != 0) {
    ::unlink(temp.c_str());
    return CodeFromErrno(err);
  }
  // Makes the rename itself durable; the new store is in place whether or not this works.
  const UniqueFd folder(::open(FolderOf(file).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folder) ::fsync(folder.get());
  return ERROR_SUCCESS;
}

}  // namespace

RegFile::RegFile(std::filesystem::path path) : path_(std::move(path)) {}

RegResult RegFile::Load() {
  return Read(path_);
}

RegResult RegFile::Read(const fs::path& file) {
  const bool had_document = std::exchange(valid_, false);
  UniqueFd fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
  if (!fd) {
    if (errno != ENOENT && errno != ENOTDIR) return CodeFromErrno(errno);
    doc_ = RegDocument();
    text_.reset();
    valid_ = true;
    return ERROR_SUCCESS;
  }
  std::string text;
  if (const int err = ReadAll(fd.get(), &text); err != 0) return CodeFromErrno(err);
  if (!had_document || text_ != text) {
    text_.reset();
    if (!ParseRegText(text, &doc_)) return ERROR_REGISTRY_CORRUPT;
    text_ = std::move(text);
  }
  valid_ = true;
  return ERROR_SUCCESS;
}

RegResult RegFile::CreateFolder() const {
  std::error_code error;
  fs::create_directories(FolderOf(path_), error);
  return error ? CodeFromErrno(error.value()) : ERROR_SUCCESS;
}

RegResult RegFile::CheckFullAccess() const {
  const fs::path file = WriteTarget(path_);
  if (::access(FolderOf(file).c_str(), W_OK | X_OK) != 0) return CodeFromErrno(errno);
  if (::access(file.c_str(), R_OK | W_OK) != 0 && errno != ENOENT) return CodeFromErrno(errno);
  return ERROR_SUCCESS;
}

// The lock file stays, so every writer locks the same file; it lies beside the file written, so
// every path that leads to one store shares one lock.
RegResult RegFile::Change(const std::function<RegResult(RegDocument& doc, bool* changed)>& change) {
  const fs::path file = WriteTarget(path_);
  fs::path lock_path = file;
  lock_path += ".lock";
  // A lock planted as a link, a FIFO or a device is refused: opening it could create or touch
  // another file.
  const UniqueFd lock(::open(
      lock_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK, 0600));
  if (!lock) return errno == ELOOP ? ERROR_ACCESS_DENIED : CodeFromErrno(errno);
  struct stat st;
  if (::fstat(lock.get(), &st) != 0) return CodeFromErrno(errno);
  if (!S_ISREG(st.st_mode)) return ERROR_ACCESS_DENIED;
  while (::flock(lock.get(), LOCK_EX) != 0) {
    if (errno != EINTR) return CodeFromErrno(errno);
  }
  if (RegResult r = Read(file); r != ERROR_SUCCESS) return r;
  bool changed = false;
  RegResult result = change(doc_, &changed);
  if (result == ERROR_SUCCESS && changed) {
    std::string text = FormatRegText(doc_);
    RemoveStaleTemporaries(file);
    result = ReplaceFile(file, text);
    if (result == ERROR_SUCCESS) text_ = std::move(text);
  }
  // The document may now hold what never reached the file; the next use reads the file again.
  if (result != ERROR_SUCCESS) valid_ = false;
  return result;
}

}  // namespace tallisk

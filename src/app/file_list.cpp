/*
 * Reads paths one at a time from a file or standard input, reusing one line buffer that getdelim
 * grows and the destructor frees.
 */
#include "app/file_list.h"

#include <cerrno>
#include <cstdlib>

#include "platform/io_error.h"

namespace tallisk {
namespace {

[[noreturn]] void Fail(int err, const std::string& name) {
  IoError error = IoError::FromErrno(err);
  error.SetPath(name);
  throw error;
}

}  // namespace

FileList::FileList(const std::string& name, char separator) : name_(name), separator_(separator) {
  if (name == "-") {
    file_ = stdin;
    return;
  }
  file_ = std::fopen(name.c_str(), "rbe");
  if (!file_) Fail(errno, name);
  owned_ = true;
}

FileList::~FileList() {
  std::free(line_);
  if (owned_) std::fclose(file_);
}

bool FileList::Next(std::string& path) {
  for (;;) {
    // Cleared so that a failed read can't report an older errno; if it sets none, EIO stands in.
    errno = 0;
    // getdelim reads a whole entry whatever its length, NUL bytes as any other.
    const ssize_t length = getdelim(&line_, &capacity_, separator_, file_);
    if (length < 0) {
      if (std::ferror(file_)) Fail(errno != 0 ? errno : EIO, name_);
      return false;
    }
    std::size_t size = static_cast<std::size_t>(length);
    // The last entry may end without a separator, so its final byte is cut only if it is one.
    if (size > 0 && line_[size - 1] == separator_) --size;
    if (size == 0) continue;
    path.assign(line_, size);
    return true;
  }
}

}  // namespace tallisk

#pragma once

#include <string>

#include "unique_fd.h"

namespace tallisk {

// A new file beside `target` under a name of its own ("<target>.<6 letters>"), created with
// the usual permissions so the user's umask applies, and removed again unless it has been
// renamed onto the target.
class TemporaryFile {
 public:
  explicit TemporaryFile(const std::string& target);
  ~TemporaryFile();
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;

  UniqueFd& Fd() { return fd_; }
  const std::string& name() const { return name_; }
  // Why the file could not be created.
  int Error() const { return error_; }

  // Renames the file onto `target`; returns 0 or the errno of the failed rename.
  int RenameTo(const std::string& target);

 private:
  UniqueFd fd_;
  std::string name_;
  int error_ = 0;
};

}  // namespace tallisk

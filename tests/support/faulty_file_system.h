#pragma once

#include <string>

#include "platform/io_error.h"
#include "support/hooked_file_system.h"

namespace tallisk::testing {

// The real file system, except that opening one chosen path fails with `code`: running as
// root, permissions cannot make a file unreadable.
class FaultyFileSystem final : public HookedFileSystem {
 public:
  FaultyFileSystem(std::string failingPath, int code, bool together = true)
      : HookedFileSystem(together) {
    beforeOpen = [failingPath = std::move(failingPath), code](const std::string& path) {
      if (path == failingPath) throw IoError(code);
    };
  }
};

}  // namespace tallisk::testing

#pragma once

#include <sys/stat.h>

#include <cstdint>

#include "file_system.h"

namespace tallisk {

// The identity of the file that `st` describes: its device and inode.
inline FileId IdOf(const struct stat& st) {
  return FileId{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino)};
}

}  // namespace tallisk

/*
 * Repeats write() from where the last call stopped until nothing is left or a real error occurs.
 */
#include "write_all.h"

#include <unistd.h>

#include <cerrno>

namespace tallisk {

int WriteAll(int fd, const char* data, std::size_t size) noexcept {
  while (size > 0) {
    const ssize_t put = ::write(fd, data, size);
    if (put < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    data += put;
    size -= static_cast<std::size_t>(put);
  }
  return 0;
}

}  // namespace tallisk

#pragma once

#include <cstddef>

namespace tallisk {

// Writes all `size` bytes to `fd`, again after short writes and EINTR. Returns 0, or the errno
// of the write that failed.
int WriteAll(int fd, const char* data, std::size_t size) noexcept;

}  // namespace tallisk

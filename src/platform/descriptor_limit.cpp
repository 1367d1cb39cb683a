/*
 * Caps the soft limit on open descriptors at 1048576, which also stands in when the query fails or
 * finds none.
 */
#include "descriptor_limit.h"

#include <sys/resource.h>

namespace tallisk {

std::size_t DescriptorLimit() {
  struct rlimit limit;
  constexpr std::size_t kUnlimited = std::size_t{1} << 20;
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return kUnlimited;
  return limit.rlim_cur < kUnlimited ? static_cast<std::size_t>(limit.rlim_cur) : kUnlimited;
}

}  // namespace tallisk

#pragma once

#include <cstddef>

namespace tallisk {

// How many file descriptors this process may hold open at once: the soft RLIMIT_NOFILE, or a
// large number when there is no such limit.
std::size_t DescriptorLimit();

}  // namespace tallisk

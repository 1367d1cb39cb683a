#pragma once

#include <cstddef>

namespace tallisk {

// How a run shares out the file descriptors it may hold, so that a tree of any shape is counted
// whole under a low limit and as fast as ever under the usual one.
struct DescriptorShares {
  std::size_t openLevels = 16;  // directory levels a walk keeps open on its way down
  std::size_t pending = 0;      // steps waiting to be reported, each holding its directory
  unsigned threads = 1;         // threads that count, the calling one included
  std::size_t batch = 16;       // files a thread opens at once
};

// The shares under a limit of `limit` descriptors for a run that asks for `threads` threads
// (at least 1) and would keep `pending` steps waiting: what the limit allows leaves each as
// asked; a lower limit takes from the open levels, the steps waiting, the batch and at last
// the threads, keeping at least 2 levels, 4 steps, 1 file and 1 thread.
DescriptorShares ShareDescriptors(std::size_t limit, unsigned threads, std::size_t pending);

}  // namespace tallisk

#pragma once

#include <functional>

#include "core/run/count_scratch.h"

namespace tallisk {

// Threads among which the parts of a big file are counted.
class PartSharer {
 public:
  using PartCount = std::function<void(unsigned part, CountScratch& scratch)>;

  virtual ~PartSharer() = default;

  // How many threads may count parts at once, the calling thread included.
  virtual unsigned Threads() const = 0;

  // Calls `count` once for each part from 0 to `parts` - 1, on the calling thread with `mine`
  // and on whichever other threads are free, each with its own scratch, and returns when all
  // are done. `count` is not to throw; what it throws all the same (no memory) comes out of
  // here once all are done.
  virtual void Share(unsigned parts, const PartCount& count, CountScratch& mine) = 0;
};

}  // namespace tallisk

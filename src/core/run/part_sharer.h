#pragma once

#include <functional>

#include "core/run/count_scratch.h"
#include "platform/file_system.h"

namespace tallisk {

// Threads among which the parts of a big file are counted.
class PartSharer {
 public:
  // Counts `part` with `scratch`, reading `file` where it is given (the shared file opened
  // again on the thread that counts the part), else the shared file itself.
  using PartCount = std::function<void(unsigned part, CountScratch& scratch, InputFile* file)>;

  virtual ~PartSharer() = default;

  // How many threads may count parts at once, the calling thread included.
  virtual unsigned Threads() const = 0;

  // Calls `count` once for each part from 0 to `parts` - 1 of `file`, on the calling thread
  // with `mine` and on whichever other threads are free, each with its own scratch (and, where
  // a thread cannot read the calling thread's files, the file opened again there), and returns
  // when all are done. `count` is not to throw; what it throws all the same (no memory) comes out
  // of here once all are done.
  virtual void Share(unsigned parts, const PartCount& count, CountScratch& mine,
                     const InputFile& file) = 0;
};

}  // namespace tallisk

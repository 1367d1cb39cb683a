#include "core/walk/descriptor_shares.h"

#include <algorithm>

namespace tallisk {
namespace {

// Held besides: the standard streams, a join's output and its placeholder, an ignore file or
// an index being read, a pipe from git, a thread's own.
constexpr std::size_t kReserved = 12;

}  // namespace

DescriptorShares ShareDescriptors(std::size_t limit, unsigned threads, std::size_t pending) {
  DescriptorShares shares;
  const std::size_t free = limit > kReserved + 8 ? limit - kReserved : 8;
  // The way down holds its levels, the directory at hand and one opened again below them.
  shares.openLevels = std::clamp<std::size_t>(free / 8, 2, 16);
  shares.pending = std::clamp<std::size_t>(free / 2, 4, std::max<std::size_t>(pending, 4));
  const std::size_t left = free - std::min(free, shares.openLevels + 2 + shares.pending);
  // A thread holds its ring and, per file of its batch, the file and the rest of a big one
  // opened again.
  const std::size_t perThread = std::max<std::size_t>(left / std::max(threads, 1u), 3);
  shares.threads =
      static_cast<unsigned>(std::clamp<std::size_t>(left / 3, 1, std::max(threads, 1u)));
  shares.batch = std::clamp<std::size_t>((perThread - 1) / 2, 1, 16);
  if (shares.threads < threads) shares.batch = 1;
  return shares;
}

}  // namespace tallisk

#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

#include "core/model/run_progress.h"

namespace tallisk {

// Waits on `condition` until `ready` holds; with a heartbeat on this thread, no longer than its
// interval, so that it can beat. Returns whether `ready` holds.
template <typename Ready>
bool WaitAtMostABeat(std::condition_variable& condition, std::unique_lock<std::mutex>& lock,
                     Ready ready) {
  const std::chrono::nanoseconds limit = RunProgress::WaitLimit();
  if (limit == std::chrono::nanoseconds::zero()) {
    condition.wait(lock, ready);
    return true;
  }
  return condition.wait_for(lock, limit, ready);
}

}  // namespace tallisk

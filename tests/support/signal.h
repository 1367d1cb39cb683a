#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace tallisk::testing {

// Something one thread waits for and another says, waited for at most a while, so a pool that
// never gets there fails the test instead of hanging it.
class Signal {
 public:
  // Says it: every wait, now and later, returns true.
  void Give() {
    {
      const std::lock_guard lock(mutex_);
      given_ = true;
    }
    changed_.notify_all();
  }
  // Waits until it is said, 20 seconds at most; returns whether it was.
  bool Wait() {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::seconds(20), [this] { return given_; });
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool given_ = false;
};

}  // namespace tallisk::testing

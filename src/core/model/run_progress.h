#pragma once

#include <chrono>
#include <functional>

namespace tallisk {

// A run's heartbeat: while one lives, Tick() on the thread that made it calls its callback
// whenever `interval` has passed since the last call (or since it was made). The engine ticks
// where a run can spend long without reporting anything: between the blocks of a file it reads,
// between the entries of a directory it walks, and while it waits for another thread. Ticks on
// any other thread, or with none alive, cost a test of one thread-local pointer.
class RunProgress {
 public:
  // Becomes the calling thread's heartbeat until destroyed (the one before it comes back then);
  // with a zero interval or no `beat`, changes nothing. `beat` must not throw.
  RunProgress(std::chrono::nanoseconds interval, std::function<void()> beat);
  ~RunProgress();
  RunProgress(const RunProgress&) = delete;
  RunProgress& operator=(const RunProgress&) = delete;

  // Calls the calling thread's heartbeat when its interval has passed; nothing without one.
  static void Tick();
  // How long the calling thread may wait before it must tick again: its heartbeat's interval,
  // or nothing without one.
  static std::chrono::nanoseconds WaitLimit();

 private:
  void Beat();

  std::chrono::nanoseconds interval_;
  std::function<void()> beat_;
  std::chrono::steady_clock::time_point last_;
  bool installed_;
  RunProgress* before_;
};

}  // namespace tallisk

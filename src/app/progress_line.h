#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

namespace tallisk {

// Whether a run shows its progress on the descriptor `fd`: only on a terminal, never with
// --quiet.
bool ShowsProgress(int fd, bool quiet);

// One line on a terminal that tells how a long run goes, updated in place: the files counted,
// the bytes read and the files per second, once the run has gone on for a while. A thread of
// its own draws it a few times a second from two counters that the run adds to, so a file
// costs the run two relaxed atomic additions and nothing else.
class ProgressLine {
 public:
  using Clock = std::chrono::steady_clock;

  // A line on `fd` for a run that started at `start`, shown once it has gone on for `delay`.
  ProgressLine(int fd, Clock::time_point start,
               std::chrono::milliseconds delay = std::chrono::seconds(1));
  // Stops the thread and takes the line off the terminal.
  ~ProgressLine();
  ProgressLine(const ProgressLine&) = delete;
  ProgressLine& operator=(const ProgressLine&) = delete;

  // Starts the thread that draws the line every `interval`.
  void Start(std::chrono::milliseconds interval = std::chrono::milliseconds(250));

  // One more file counted, of `bytes` bytes.
  void Add(std::int64_t bytes) noexcept {
    files_.fetch_add(1, std::memory_order_relaxed);
    bytes_.fetch_add(bytes, std::memory_order_relaxed);
  }

  // Draws the line as it stands at `now`, if the run has gone on for the delay by then.
  void Tick(Clock::time_point now);

  // Takes the line off the terminal, so that other text can be written there; the next tick
  // draws it again.
  void Clear();

  // The line's text: "N files, SIZE, R files/s" in the locale's language, SIZE in bytes, KiB,
  // MiB or GiB with one decimal.
  static std::string Text(std::int64_t files, std::int64_t bytes, double seconds);

 private:
  void Write(const std::string& text);

  const int fd_;
  const Clock::time_point start_;
  const std::chrono::milliseconds delay_;
  std::atomic<std::int64_t> files_{0}, bytes_{0};

  std::mutex mutex_;  // guards shown_ and the terminal's line
  bool shown_ = false;
  std::condition_variable stopped_;
  bool stopping_ = false;
  std::thread thread_;
};

}  // namespace tallisk

#pragma once

#include <chrono>
#include <cstdint>
#include <string>

namespace tallisk {

// Whether a run shows its progress on the descriptor `fd`: only on a terminal, never with
// --quiet.
bool ShowsProgress(int fd, bool quiet);

// One line on a terminal that tells how a long run goes, updated in place: the files counted,
// the bytes read and the files per second, once the run has gone on for a while. The run's
// heartbeat draws it a few times a second (ReportSink::Progress); a file costs the run two
// additions. All on the run's thread.
class ProgressLine {
 public:
  using Clock = std::chrono::steady_clock;

  // A line on `fd` for a run that started at `start`, shown once it has gone on for `delay`.
  ProgressLine(int fd, Clock::time_point start,
               std::chrono::milliseconds delay = std::chrono::seconds(1));
  // Takes the line off the terminal.
  ~ProgressLine() { Clear(); }
  ProgressLine(const ProgressLine&) = delete;
  ProgressLine& operator=(const ProgressLine&) = delete;

  // How often the line wants drawing.
  static constexpr std::chrono::milliseconds kInterval{250};

  // One more file counted, of `bytes` bytes.
  void Add(std::int64_t bytes) noexcept {
    ++files_;
    bytes_ += bytes;
  }

  // Draws the line as it stands at `now`, if the run has gone on for the delay by then. Never
  // throws: a line that cannot be drawn is left out.
  void Tick(Clock::time_point now) noexcept;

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
  std::int64_t files_ = 0, bytes_ = 0;
  bool shown_ = false;
};

}  // namespace tallisk

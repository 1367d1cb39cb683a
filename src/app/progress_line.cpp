#include "app/progress_line.h"

#include <unistd.h>

#include <new>

#include "app/messages.h"
#include "platform/write_all.h"

namespace tallisk {
namespace {

// "12.3 MiB": the size with one decimal, from integers, so no locale changes the point.
std::string Size(std::int64_t bytes) {
  static constexpr const char* kUnits[] = {"KiB", "MiB", "GiB", "TiB"};
  if (bytes < 1024) return std::to_string(bytes) + " B";
  std::int64_t scaled = bytes;
  std::size_t unit = 0;
  while (scaled >= 1024 * 1024 && unit + 1 < std::size(kUnits)) {
    scaled /= 1024;
    ++unit;
  }
  const std::int64_t tenths = scaled * 10 / 1024;
  return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + " " + kUnits[unit];
}

}  // namespace

bool ShowsProgress(int fd, bool quiet) {
  return !quiet && fd >= 0 && isatty(fd) == 1;
}

ProgressLine::ProgressLine(int fd, Clock::time_point start, std::chrono::milliseconds delay)
    : fd_(fd), start_(start), delay_(delay) {}

std::string ProgressLine::Text(std::int64_t files, std::int64_t bytes, double seconds) {
  const auto rate = seconds > 0 ? static_cast<std::int64_t>(static_cast<double>(files) / seconds)
                                : std::int64_t{0};
  return Fill(Tr("%1 files, %2, %3 files/s"),
              {std::to_string(files), Size(bytes), std::to_string(rate)});
}

void ProgressLine::Tick(Clock::time_point now) noexcept {
  const auto elapsed = now - start_;
  if (elapsed < delay_) return;
  const double seconds = std::chrono::duration<double>(elapsed).count();
  try {
    // Back to the line's start, the text, and the rest of the line erased.
    Write("\r" + Text(files_, bytes_, seconds) + "\x1b[K");
    shown_ = true;
  } catch (const std::bad_alloc&) {
    // No memory for the line: the run says so where it needs memory itself.
  }
}

void ProgressLine::Clear() {
  if (!shown_) return;
  Write("\r\x1b[K");
  shown_ = false;
}

void ProgressLine::Write(const std::string& text) {
  // A terminal that cannot be written to shows no progress; the run goes on.
  (void)WriteAll(fd_, text.data(), text.size());
}

}  // namespace tallisk

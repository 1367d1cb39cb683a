/*
 * Each thread points at its innermost live heartbeat, which the constructor swaps in and the
 * destructor swaps out, so nested ones must die in reverse order.
 */
#include "core/model/run_progress.h"

#include <utility>

namespace tallisk {
namespace {

thread_local RunProgress* current = nullptr;

}  // namespace

// installed_ tests beat_, as `beat` has been moved from by then.
RunProgress::RunProgress(std::chrono::nanoseconds interval, std::function<void()> beat)
    : interval_(interval),
      beat_(std::move(beat)),
      last_(std::chrono::steady_clock::now()),
      installed_(interval_ > std::chrono::nanoseconds::zero() && beat_),
      before_(installed_ ? std::exchange(current, this) : nullptr) {}

RunProgress::~RunProgress() {
  if (installed_) current = before_;
}

void RunProgress::Tick() {
  if (current != nullptr) current->Beat();
}

std::chrono::nanoseconds RunProgress::WaitLimit() {
  return current != nullptr ? current->interval_ : std::chrono::nanoseconds::zero();
}

void RunProgress::Beat() {
  const auto now = std::chrono::steady_clock::now();
  if (now - last_ < interval_) return;
  // Set before the call, so a Tick() inside beat_ does not call it again until another interval
  // has passed.
  last_ = now;
  beat_();
}

}  // namespace tallisk

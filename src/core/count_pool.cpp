#include "count_pool.h"

#include <algorithm>
#include <utility>

#include "count_file.h"

namespace tallisk {
namespace {

// Files that must wait before a sleeping worker is woken for them.
constexpr std::size_t kWakeBatch = 4;

unsigned Resolve(unsigned threads) {
  return threads != 0 ? threads : std::max(1u, std::thread::hardware_concurrency());
}

}  // namespace

void CountStep(RunStep& step, const std::string& searchText, const CountOptions& options,
               unsigned threads) {
  step.stats = TCountStats{};
  try {
    const std::unique_ptr<InputFile> file =
        step.directory ? step.directory->OpenFile(step.name) : nullptr;
    if (file) {
      CountStream(*file, searchText, options, step.stats, threads);
      step.stats.Size = file->Size();
    }
  } catch (...) {
    step.error = std::current_exception();
  }
  step.directory.reset();  // let the directory close as soon as its files are done
}

CountPool::CountPool(unsigned threads, std::string searchText, const CountOptions& options,
                     std::function<void(RunStep&)> emit)
    : searchText_(std::move(searchText)),
      options_(options),
      emit_(std::move(emit)),
      threads_(Resolve(threads)),
      limit_(64 + 16 * std::size_t{threads_}) {
  // The calling thread is one of the threads: it walks, reports, and counts when files pile up.
  workers_.reserve(threads_ - 1);
  for (unsigned i = 1; i < threads_; ++i) workers_.emplace_back([this] { Work(); });
}

CountPool::~CountPool() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
    work_.clear();
  }
  workReady_.notify_all();
  for (std::thread& worker : workers_) worker.join();
}

void CountPool::Add(RunStep step) {
  auto pending = std::make_unique<Pending>(Pending{std::move(step)});
  if (!pending->step.isFile || pending->step.kept) {
    pending->done = true;
  } else if (workers_.empty()) {
    CountStep(pending->step, searchText_, options_, threads_);
    pending->done = true;
  }
  bool wake = false;
  {
    const std::lock_guard lock(mutex_);
    if (!pending->done) {
      work_.push_back(pending.get());
      wake = sleeping_ > 0 && work_.size() >= kWakeBatch;
    }
    pending_.push_back(std::move(pending));
  }
  if (wake) workReady_.notify_one();
  EmitReady(limit_);
}

void CountPool::Drain() {
  EmitReady(0);
}

// Hands back the ready steps at the front; while more than `keep` are pending, counts waiting
// files here or waits for the front one.
void CountPool::EmitReady(std::size_t keep) {
  for (;;) {
    std::unique_ptr<Pending> front;
    Pending* job = nullptr;
    {
      std::unique_lock lock(mutex_);
      if (pending_.empty()) return;
      if (!pending_.front()->done) {
        if (pending_.size() <= keep) return;
        if (!work_.empty()) {
          job = work_.front();
          work_.pop_front();
        } else {
          waiting_ = true;
          stepDone_.wait(lock, [this] { return pending_.front()->done; });
          waiting_ = false;
        }
      }
      if (!job) {
        front = std::move(pending_.front());
        pending_.pop_front();
      }
    }
    if (job) {
      Count(*job);
      continue;
    }
    emit_(front->step);
  }
}

void CountPool::Count(Pending& job) {
  CountStep(job.step, searchText_, options_, threads_);
  bool notify = false;
  {
    const std::lock_guard lock(mutex_);
    job.done = true;
    notify = waiting_;
  }
  if (notify) stepDone_.notify_one();
}

void CountPool::Work() {
  for (;;) {
    Pending* job = nullptr;
    {
      std::unique_lock lock(mutex_);
      if (work_.empty() && !stopping_) {
        ++sleeping_;
        workReady_.wait(lock, [this] { return stopping_ || !work_.empty(); });
        --sleeping_;
      }
      if (stopping_) return;
      job = work_.front();
      work_.pop_front();
      // Another worker is worth waking only when this one leaves files behind.
      if (work_.size() >= kWakeBatch && sleeping_ > 0) workReady_.notify_one();
    }
    Count(*job);
  }
}

}  // namespace tallisk

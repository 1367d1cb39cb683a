#include "count_pool.h"

#include <algorithm>
#include <utility>

#include "count_file.h"

namespace tallisk {
namespace {

// Files a thread takes at once, and that must wait before a sleeping worker is woken.
constexpr std::size_t kBatch = 16;

unsigned Resolve(unsigned threads) {
  return threads != 0 ? threads : std::max(1u, std::thread::hardware_concurrency());
}

// The file a step counts; nullptr for a step that counts none.
FileCount* CountOf(RunStep& step) {
  if (auto* file = std::get_if<FileToCount>(&step)) return &file->count;
  if (auto* file = std::get_if<FileCountedAhead>(&step)) return &file->count;
  return nullptr;
}

}  // namespace

void CountFiles(FileSystem& fs, std::span<FileCount* const> counts, const std::string& searchText,
                const CountOptions& options, unsigned threads) {
  std::vector<FileOpening> openings;
  openings.reserve(counts.size());
  for (FileCount* count : counts) {
    count->stats = TCountStats{};
    // A directory that has gone since it was listed leaves its files empty.
    if (count->directory)
      openings.push_back(FileOpening{count->directory.get(), &count->name, {}, {}});
  }
  fs.OpenFiles(openings);
  auto opening = openings.begin();
  for (FileCount* count : counts) {
    if (!count->directory) continue;
    try {
      if (opening->error) std::rethrow_exception(opening->error);
      if (InputFile* file = opening->file.get()) {
        const Language* language = options.syntax ? LanguageOfFile(count->name) : nullptr;
        CountStream(*file, searchText, options, count->stats, threads, language);
        count->stats.Size = file->Size();
      }
    } catch (...) {
      count->error = std::current_exception();
    }
    opening->file.reset();
    ++opening;
    count->directory.reset();  // let the directory close as soon as its files are done
  }
}

CountPool::CountPool(FileSystem& fs, unsigned threads, std::string searchText,
                     const CountOptions& options, std::function<void(RunStep&)> emit)
    : fs_(fs),
      searchText_(std::move(searchText)),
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
  pending->count = CountOf(pending->step);
  if (!pending->count) pending->done = true;
  bool wake = false;
  {
    const std::lock_guard lock(mutex_);
    if (!pending->done) {
      work_.push_back(pending.get());
      wake = sleeping_ > 0 && work_.size() >= kBatch;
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
    std::vector<Pending*> jobs;
    {
      std::unique_lock lock(mutex_);
      if (pending_.empty()) return;
      if (!pending_.front()->done) {
        if (pending_.size() <= keep) return;
        if (!work_.empty()) {
          jobs = TakeBatch();
        } else {
          waiting_ = true;
          stepDone_.wait(lock, [this] { return pending_.front()->done; });
          waiting_ = false;
        }
      }
      if (jobs.empty()) {
        front = std::move(pending_.front());
        pending_.pop_front();
      }
    }
    if (!jobs.empty()) {
      Count(jobs);
      continue;
    }
    emit_(front->step);
  }
}

std::vector<CountPool::Pending*> CountPool::TakeBatch() {
  const std::size_t take = std::min(kBatch, work_.size());
  std::vector<Pending*> jobs(work_.begin(), work_.begin() + static_cast<std::ptrdiff_t>(take));
  work_.erase(work_.begin(), work_.begin() + static_cast<std::ptrdiff_t>(take));
  return jobs;
}

void CountPool::Count(const std::vector<Pending*>& jobs) {
  std::vector<FileCount*> counts;
  counts.reserve(jobs.size());
  for (Pending* job : jobs) counts.push_back(job->count);
  CountFiles(fs_, counts, searchText_, options_, threads_);
  bool notify = false;
  {
    const std::lock_guard lock(mutex_);
    for (Pending* job : jobs) job->done = true;
    notify = waiting_;
  }
  if (notify) stepDone_.notify_one();
}

void CountPool::Work() {
  for (;;) {
    std::vector<Pending*> jobs;
    {
      std::unique_lock lock(mutex_);
      if (work_.empty() && !stopping_) {
        ++sleeping_;
        workReady_.wait(lock, [this] { return stopping_ || !work_.empty(); });
        --sleeping_;
      }
      if (stopping_) return;
      jobs = TakeBatch();
      // Another worker is worth waking only when this one leaves a batch behind.
      if (work_.size() >= kBatch && sleeping_ > 0) workReady_.notify_one();
    }
    Count(jobs);
  }
}

}  // namespace tallisk

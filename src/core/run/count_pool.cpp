#include "core/run/count_pool.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include "core/model/run_progress.h"
#include "core/run/beat_wait.h"
#include "core/run/count_file.h"
#include "platform/descriptor_limit.h"
#include "platform/usable_cores.h"

namespace tallisk {
namespace {

PoolFaults faults;

// How long a worker that finds nothing to do keeps looking before it sleeps. Waking a sleeping
// thread costs the waker about as much as counting a few small files, and the sleeper far
// more before it runs, so a worker that is needed again soon is cheaper awake.
constexpr std::chrono::microseconds kLookBeforeSleep{1000};

// Steps the calling thread keeps to itself at most before it hands them over.
constexpr std::size_t kStagedSteps = 64;

// One per core the process may run on, not one per core of the machine: threads beyond those
// only take turns.
unsigned Resolve(unsigned threads) {
  return threads != 0 ? threads : UsableCores();
}

// How the run's descriptors are shared out for `threads` threads over `fs`.
DescriptorShares Shares(const FileSystem& fs, unsigned threads) {
  const unsigned resolved = Resolve(threads);
  return ShareDescriptors(DescriptorLimit(), resolved, fs.StepsAhead(resolved));
}

// The file a step counts; nullptr for a step that counts none.
FileCount* CountOf(RunStep& step) {
  if (auto* file = std::get_if<FileToCount>(&step)) return &file->count;
  if (auto* file = std::get_if<FileCountedAhead>(&step)) return &file->count;
  return nullptr;
}

}  // namespace

void SetPoolFaults(PoolFaults set) {
  faults = set;
}

const PoolFaults& CurrentPoolFaults() {
  return faults;
}

void CountFiles(FileOpener& opener, std::span<FileCount* const> counts, const CountOptions& options,
                CountScratch& scratch, PartSharer* sharer) {
  std::vector<FileOpening> openings;
  openings.reserve(counts.size());
  for (FileCount* count : counts) {
    count->stats = TCountStats{};
    // A directory that has gone since it was listed leaves its files empty.
    if (count->directory)
      openings.push_back(FileOpening{count->directory.get(), &count->name, {}, {}});
  }
  opener.OpenFiles(openings);
  auto opening = openings.begin();
  for (FileCount* count : counts) {
    if (!count->directory) continue;
    try {
      if (opening->error) std::rethrow_exception(opening->error);
      if (InputFile* file = opening->file.get()) {
        std::uint64_t* const hash = options.hashContent ? &count->hash : nullptr;
        if (options.syntax) {
          // The language is found here, once, and travels with the file to the report.
          const DetectedCount detected =
              CountDetected(*file, count->name, options, count->stats, &scratch, sharer, hash);
          count->language = detected.language;
          count->leftOut = detected.leftOut;
        } else {
          CountStream(*file, options, count->stats, nullptr, &scratch, sharer, hash);
        }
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

CountPool::CountPool(FileSystem& fs, unsigned threads, const CountOptions& options,
                     std::function<void(RunStep&)> emit)
    : CountPool(fs, Shares(fs, threads), options, std::move(emit)) {}

CountPool::CountPool(FileSystem& fs, const DescriptorShares& shares, const CountOptions& options,
                     std::function<void(RunStep&)> emit)
    : fs_(fs),
      options_(options),
      emit_(std::move(emit)),
      threads_(shares.threads),
      limit_(shares.pending),
      batch_(std::clamp<std::size_t>(fs.FilesPerBatch(), 1, shares.batch)),
      // Staged steps count among those waiting, whose directories the shares bound.
      staging_(std::min(kStagedSteps, limit_ / 2)),
      tools_{fs.NewOpener(), {}} {
  // The calling thread is one of the threads: it walks, reports, and counts when files pile
  // up. Workers are started once there is work for them.
  workers_.reserve(threads_ - 1);
}

CountPool::~CountPool() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
    work_.clear();
    Queued();
  }
  workReady_.notify_all();
  // No worker is started once stopping_ is set.
  for (std::thread& worker : workers_) worker.join();
}

void CountPool::Add(RunStep step) {
  auto pending = std::make_unique<Pending>(Pending{std::move(step)});
  pending->count = CountOf(pending->step);
  if (!pending->count) {
    pending->done = true;
  } else {
    ++stagedFiles_;
  }
  staged_.push_back(std::move(pending));
  // The steps go to the other threads a batch at a time, so that the lock is taken, and
  // workers woken, once a batch rather than once a file.
  if (stagedFiles_ < batch_ && staged_.size() < staging_) return;
  Publish();
  EmitReady(limit_ - staging_);
}

void CountPool::Drain() {
  Publish();
  EmitReady(0);
}

void CountPool::Publish() {
  if (staged_.empty()) return;
  std::size_t wake = 0;
  {
    const std::lock_guard lock(mutex_);
    for (std::unique_ptr<Pending>& pending : staged_) {
      if (!pending->done) work_.push_back(pending.get());
      pending_.push_back(std::move(pending));
    }
    Queued();
    if (work_.size() >= batch_) wake = Recruit(work_.size() / batch_);
  }
  staged_.clear();
  stagedFiles_ = 0;
  Wake(wake);
}

// Hands back the ready steps at the front; while more than `keep` are pending, counts parts or
// waiting files here or waits for the front one.
void CountPool::EmitReady(std::size_t keep) {
  std::vector<std::unique_ptr<Pending>> ready;
  for (;;) {
    std::vector<Pending*> jobs;
    Parts* parts = nullptr;
    unsigned part = 0;
    {
      std::unique_lock lock(mutex_);
      // Every ready step at the front is taken at once.
      while (!pending_.empty() && pending_.front()->done) {
        ready.push_back(std::move(pending_.front()));
        pending_.pop_front();
      }
      if (ready.empty()) {
        if (pending_.size() <= keep) return;
        parts = TakePart(part);
        if (!parts && !work_.empty()) jobs = TakeBatch();
        if (!parts && jobs.empty()) {
          waiting_ = true;
          const bool woken = WaitAtMostABeat(
              stepDone_, lock, [this] { return pending_.front()->done || !parts_.empty(); });
          waiting_ = false;
          if (!woken) {
            lock.unlock();
            RunProgress::Tick();
          }
          continue;
        }
      }
    }
    if (parts) {
      CountPartOf(*parts, part, tools_.scratch);
    } else if (!jobs.empty()) {
      Count(jobs, tools_);
    } else {
      for (std::unique_ptr<Pending>& step : ready) emit_(step->step);
      ready.clear();
    }
  }
}

std::vector<CountPool::Pending*> CountPool::TakeBatch() {
  const std::size_t take = std::min(batch_, work_.size());
  std::vector<Pending*> jobs(work_.begin(), work_.begin() + static_cast<std::ptrdiff_t>(take));
  work_.erase(work_.begin(), work_.begin() + static_cast<std::ptrdiff_t>(take));
  Queued();
  return jobs;
}

CountPool::Parts* CountPool::TakePart(unsigned& part) {
  if (parts_.empty()) return nullptr;
  Parts* parts = parts_.front();
  part = parts->taken++;
  if (parts->taken == parts->total) parts_.pop_front();
  Queued();
  return parts;
}

// Finds threads for `wanted` threads' work: starts workers where too few sleep, and returns how
// many sleeping ones to wake. They are woken once the lock is let go, so that they do not wake
// only to wait for it.
std::size_t CountPool::Recruit(std::size_t wanted) {
  if (stopping_) return 0;
  // A worker still looking for work takes it without being woken.
  wanted -= std::min<std::size_t>(wanted, looking_);
  const std::size_t wake = std::min<std::size_t>(wanted, sleeping_);
  // Workers started before that have not looked for work yet will take some of it.
  const std::size_t unmet = wanted - wake;
  for (std::size_t more = unmet > starting_ ? unmet - starting_ : 0;
       more > 0 && !cannotStart_ && workers_.size() + 1 < threads_; --more) {
    try {
      if (faults.startThread) faults.startThread();
      workers_.emplace_back([this] { Work(); });
      ++starting_;
    } catch (const std::exception&) {
      // No more threads (a process limit, no room for a stack): those there are do the work,
      // the calling thread at least.
      cannotStart_ = true;
    }
  }
  return wake;
}

void CountPool::Wake(std::size_t workers) {
  for (std::size_t i = 0; i < workers; ++i) workReady_.notify_one();
}

void CountPool::Count(const std::vector<Pending*>& jobs, Tools& tools) {
  std::vector<FileCount*> counts;
  counts.reserve(jobs.size());
  for (Pending* job : jobs) counts.push_back(job->count);
  CountFiles(*tools.opener, counts, options_, tools.scratch, threads_ > 1 ? this : nullptr);
  bool notify = false;
  {
    const std::lock_guard lock(mutex_);
    for (Pending* job : jobs) job->done = true;
    notify = waiting_;
  }
  if (notify) stepDone_.notify_one();
}

// Ends `jobs` with `error`, which the run meets when the first of them is handed back.
void CountPool::FailJobs(const std::vector<Pending*>& jobs, const std::exception_ptr& error) {
  bool notify = false;
  {
    const std::lock_guard lock(mutex_);
    for (Pending* job : jobs) {
      if (job->done) continue;
      job->count->error = error;
      job->done = true;
    }
    notify = waiting_;
  }
  if (notify) stepDone_.notify_one();
}

void CountPool::CountPartOf(Parts& parts, unsigned part, CountScratch& scratch) {
  std::exception_ptr error;
  try {
    if (faults.countPart) faults.countPart();
    (*parts.count)(part, scratch, nullptr);
  } catch (...) {
    // Raised again on the thread that shares the file, once every part is through.
    error = std::current_exception();
  }
  const std::lock_guard lock(mutex_);
  if (error && !parts.error) parts.error = error;
  if (++parts.done == parts.total) partsDone_.notify_all();
}

// Its threads share one table of descriptors: each reads the file itself.
void CountPool::Share(unsigned total, const PartCount& count, CountScratch& mine,
                      const InputFile& /*file*/) {
  Parts parts{&count, total, 0, 0, nullptr};
  std::size_t wake = 0;
  {
    const std::lock_guard lock(mutex_);
    parts_.push_back(&parts);
    Queued();
    wake = Recruit(total - 1);
    if (waiting_) stepDone_.notify_one();
  }
  Wake(wake);
  for (;;) {
    unsigned part = 0;
    {
      const std::lock_guard lock(mutex_);
      if (parts.taken == parts.total) break;
      part = parts.taken++;
      if (parts.taken == parts.total) {
        parts_.erase(std::find(parts_.begin(), parts_.end(), &parts));
        Queued();
      }
    }
    CountPartOf(parts, part, mine);
  }
  // Only parts that others took are left.
  std::unique_lock lock(mutex_);
  while (!WaitAtMostABeat(partsDone_, lock, [&parts] { return parts.done == parts.total; })) {
    lock.unlock();
    RunProgress::Tick();
    lock.lock();
  }
  if (parts.error) std::rethrow_exception(parts.error);
}

void CountPool::Work() {
  std::unique_ptr<Tools> tools;
  try {
    tools = std::make_unique<Tools>();
    tools->opener = fs_.NewOpener();
  } catch (...) {
    tools.reset();  // nothing to count with: the files are left to the threads there are
  }
  std::unique_lock lock(mutex_);
  --starting_;
  if (!tools || !tools->opener) {
    cannotStart_ = true;
    return;
  }
  WorkOn(*tools, lock);
}

void CountPool::Queued() {
  lookNow_.store(stopping_ || !work_.empty() || !parts_.empty(), std::memory_order_relaxed);
}

// Lets the lock go and watches for work for a while; returns with the lock held again. The
// lock is only tried while watching, so that the workers who see the same batch do not queue
// on it, nor the walking thread behind them.
void CountPool::LookForWork(std::unique_lock<std::mutex>& lock) {
  ++looking_;
  lock.unlock();
  const auto until = std::chrono::steady_clock::now() + kLookBeforeSleep;
  for (;;) {
    if (lookNow_.load(std::memory_order_relaxed) && lock.try_lock()) {
      if (stopping_ || !work_.empty() || !parts_.empty()) break;
      lock.unlock();
    }
    if (std::chrono::steady_clock::now() >= until) {
      lock.lock();
      break;
    }
    std::this_thread::yield();  // a thread with work on this core goes first
  }
  --looking_;
}

void CountPool::WorkOn(Tools& tools, std::unique_lock<std::mutex>& lock) {
  for (;;) {
    // A single worker shares the work with the calling thread, which counts what waits
    // itself: watching only got in its way (measured slower at two threads).
    if (threads_ > 2 && !stopping_ && parts_.empty() && work_.empty()) LookForWork(lock);
    while (!stopping_ && parts_.empty() && work_.empty()) {
      ++sleeping_;
      workReady_.wait(lock);
      --sleeping_;
    }
    if (stopping_) return;
    unsigned part = 0;
    if (Parts* parts = TakePart(part)) {
      lock.unlock();
      CountPartOf(*parts, part, tools.scratch);
      lock.lock();
      continue;
    }
    std::vector<Pending*> jobs;
    try {
      jobs = TakeBatch();
    } catch (...) {
      // No room for the list: the files stay for another thread.
      return;
    }
    // Another worker is worth waking only when this one leaves a batch behind.
    const std::size_t wake = work_.size() >= batch_ ? Recruit(work_.size() / batch_) : 0;
    lock.unlock();
    Wake(wake);
    try {
      if (faults.countBatch) faults.countBatch();
      Count(jobs, tools);
    } catch (...) {
      FailJobs(jobs, std::current_exception());
    }
    lock.lock();
  }
}

}  // namespace tallisk

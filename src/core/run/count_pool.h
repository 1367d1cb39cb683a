#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "core/model/count_options.h"
#include "core/model/count_stats.h"
#include "core/model/file_language.h"
#include "core/run/count_scratch.h"
#include "core/run/part_sharer.h"
#include "core/walk/counted_ahead.h"
#include "core/walk/descriptor_shares.h"
#include "platform/file_system.h"
#include "platform/io_error.h"

namespace tallisk {

// A file to open and count, and what that gave.
struct FileCount {
  std::shared_ptr<Directory> directory;  // nullptr: gone since it was listed, counted as empty
  std::string name;
  TCountStats stats;         // the file's numbers, once counted
  std::exception_ptr error;  // what counting the file raised
  FileLanguage language;     // with CountOptions::syntax, found once as it is counted
  bool leftOut = false;      // not counted: CountOptions::languagesOnly or skipGenerated
  std::uint64_t hash = 0;    // with CountOptions::hashContent, the hash of the bytes read
};

// The kinds of step of a run's report, in report order.
//
// A log entry.
struct LogStep {
  std::string entry;
};
// A file to count and report under the type `type`; with `keep`, a later type admits it too and
// takes its numbers from there.
struct FileToCount {
  FileCount count;
  std::string path;
  std::size_t type = 0;
  std::optional<AheadPlace> keep;
  bool repeated = false;  // an earlier type of the run admitted it too
};
// A file that only later types admit, counted now while its directory is open: its numbers go
// to `keep`, and nothing is reported.
struct FileCountedAhead {
  FileCount count;
  AheadPlace keep;
};
// A file reported under the type `type` with the numbers counted ahead at `place`.
struct ReusedCount {
  std::string path;
  std::size_t type = 0;
  AheadPlace place;
  bool repeated = false;  // an earlier type of the run admitted it too
};
// A directory that could not be read; with `passedOver`, a file of git's rules that the walk
// went on without, which never ends the run.
struct DirectoryFailure {
  IoError error;
  bool passedOver = false;
};

using RunStep = std::variant<LogStep, FileToCount, FileCountedAhead, ReusedCount, DirectoryFailure>;

// Stand-ins for the failures a pool must survive, for tests: `startThread` runs where a worker
// thread is about to be started and may throw as std::thread's constructor does; `countBatch`
// runs on a worker before it counts a batch, and `countPart` on any thread before it counts a
// part of a big file, and may throw as an allocation does. Null: none.
struct PoolFaults {
  void (*startThread)() = nullptr;
  void (*countBatch)() = nullptr;
  void (*countPart)() = nullptr;
};
// Sets the faults every pool made from now on meets; not for use while a pool runs.
void SetPoolFaults(PoolFaults faults);
// The faults set last, for every pool that counts.
const PoolFaults& CurrentPoolFaults();

// Counts files on worker threads while the walk goes on, and hands every step back to `emit`
// on the calling thread, strictly in the order the steps were added (so a step that takes an
// earlier step's kept numbers is handed back after them). Of its threads, the calling thread is
// one and the others are workers; with one thread the calling thread counts the waiting files,
// a batch at a time, once enough steps are pending.
//
// Small files are counted faster than a thread wakes, so the calling thread hands its steps
// over a batch at a time, a thread takes up to a batch of waiting files at once, a worker is
// woken (or started, the first time) only once a batch waits, a worker that runs out of work
// watches for more a while before it sleeps (where there are two or more), and the calling
// thread, rather than sleep on a step, counts the oldest waiting files itself. A run of a few
// files starts no worker.
//
// A thread that meets a big file puts its parts up for the others, counts parts itself, and
// waits only for the parts others took; a thread looking for work takes a part before a batch.
// Each thread has its own opener and scratch, kept from batch to batch. A worker that cannot be
// started leaves the work to the threads there are, down to the calling thread alone. Whatever
// a worker meets beyond a file's own errors (no memory) fails the files it took and comes out
// of Add() or Drain() when the first of them is handed back.
class CountPool final : private PartSharer {
 public:
  // `threads` 0 means one per core the process may run on, the calling thread included.
  CountPool(FileSystem& fs, unsigned threads, const CountOptions& options,
            std::function<void(RunStep&)> emit);
  // A pool with its threads, batches and steps waiting as `shares` says.
  CountPool(FileSystem& fs, const DescriptorShares& shares, const CountOptions& options,
            std::function<void(RunStep&)> emit);
  // Stops the workers; steps not yet handed back are dropped.
  ~CountPool() override;
  CountPool(const CountPool&) = delete;
  CountPool& operator=(const CountPool&) = delete;

  // Adds a step; once a batch of steps has been added, hands them to the other threads and
  // hands back the steps that are ready. Blocks while too many are pending. Whatever `emit`
  // throws comes out of here.
  void Add(RunStep step);

  // Waits for every pending step and hands it back.
  void Drain();

 private:
  struct Pending {
    RunStep step;
    FileCount* count = nullptr;  // the file in `step` to count, if any
    bool done = false;           // guarded by mutex_
  };
  // What a thread counts with.
  struct Tools {
    std::unique_ptr<FileOpener> opener;
    CountScratch scratch;
  };
  // A big file's parts; guarded by mutex_.
  struct Parts {
    const PartCount* count = nullptr;
    unsigned total = 0;
    unsigned taken = 0;
    unsigned done = 0;
    std::exception_ptr error;  // what the first part that failed raised
  };

  unsigned Threads() const override { return threads_; }
  void Share(unsigned parts, const PartCount& count, CountScratch& mine,
             const InputFile& file) override;

  void Work();
  void WorkOn(Tools& tools, std::unique_lock<std::mutex>& lock);
  void FailJobs(const std::vector<Pending*>& jobs, const std::exception_ptr& error);
  // Hands the staged steps over to the other threads.
  void Publish();
  void EmitReady(std::size_t keep);
  void Count(const std::vector<Pending*>& jobs, Tools& tools);
  void CountPartOf(Parts& parts, unsigned part, CountScratch& scratch);
  // With mutex_ held:
  std::vector<Pending*> TakeBatch();
  Parts* TakePart(unsigned& part);
  std::size_t Recruit(std::size_t wanted);
  // Tells looking workers whether there is anything to see, after work_, parts_ or stopping_
  // changed.
  void Queued();
  void LookForWork(std::unique_lock<std::mutex>& lock);
  // Without it:
  void Wake(std::size_t workers);

  FileSystem& fs_;
  const CountOptions& options_;
  const std::function<void(RunStep&)> emit_;
  const unsigned threads_;
  const std::size_t limit_;
  const std::size_t batch_;    // files a thread takes at once
  const std::size_t staging_;  // steps the calling thread keeps to itself at most
  Tools tools_;                // the calling thread's
  // Steps added and not yet handed over, and the files among them; the calling thread's.
  std::vector<std::unique_ptr<Pending>> staged_;
  std::size_t stagedFiles_ = 0;

  std::mutex mutex_;
  std::condition_variable workReady_, stepDone_, partsDone_;
  std::deque<std::unique_ptr<Pending>> pending_;  // in report order
  std::deque<Pending*> work_;                     // files no thread has taken yet
  std::deque<Parts*> parts_;                      // big files with parts no thread has taken
  unsigned sleeping_ = 0;                         // workers waiting for work
  unsigned looking_ = 0;                          // workers watching for work, awake
  std::atomic<bool> lookNow_ = false;             // work waits, or stopping: see Queued()
  unsigned starting_ = 0;                         // workers started that have not looked yet
  bool waiting_ = false;                          // the calling thread waits for a step
  bool stopping_ = false;
  bool cannotStart_ = false;  // a worker could not be started: no more are tried
  std::vector<std::thread> workers_;
};

// Counts the files `counts` name, opened together through `opener`: all zeros and size 0 for one
// that has gone, else its lines by CountStream in `scratch` (a large file's parts shared through
// `sharer`) and its size when opened.
void CountFiles(FileOpener& opener, std::span<FileCount* const> counts, const CountOptions& options,
                CountScratch& scratch, PartSharer* sharer = nullptr);

}  // namespace tallisk

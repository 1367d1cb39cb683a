#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "core/model/count_options.h"
#include "core/run/count_pool.h"
#include "core/run/count_scratch.h"
#include "core/run/part_sharer.h"
#include "core/walk/descriptor_shares.h"
#include "core/walk/entry_rules.h"
#include "core/walk/tree_walk.h"
#include "platform/file_system.h"

namespace tallisk {

// Walks a tree for one type on a pool of threads, and hands every step back to `emit` on the
// calling thread in the order TreeWalk visits them: a folder's failures and files, then its
// folders depth-first. Listing a folder (open, list, sort, admit) is a task any thread takes;
// its folders become tasks, and its files are counted a batch at a time, by the thread that
// listed it first of all, by others where it has many. Each folder's steps wait until the
// calling thread, which counts and lists too while it waits, hands them back.
//
// Each thread opens the folders it lists or counts in itself, from the base by the path below
// it, and keeps only the last one open; the workers keep descriptors of their own where the
// file system allows, so that threads opening many files do not queue on one table. So a
// tree of any depth or width needs a few descriptors a thread. What is listed ahead is
// bounded, so many folders and files; the folder the calling thread waits for is always
// taken, so the walk never stalls on that bound. Threads are started as work piles up and
// sleep, after watching a while, when there is none.
class FolderPool final : private PartSharer {
 public:
  // `threads` 0 means one per core the process may run on, the calling thread included.
  FolderPool(FileSystem& fs, unsigned threads, const CountOptions& count,
             std::function<void(RunStep&)> emit);
  // A pool with its threads and batches as `shares` says.
  FolderPool(FileSystem& fs, const DescriptorShares& shares, const CountOptions& count,
             std::function<void(RunStep&)> emit);
  // Stops the workers.
  ~FolderPool() override;
  FolderPool(const FolderPool&) = delete;
  FolderPool& operator=(const FolderPool&) = delete;

  // Whether the first walk of `options` is done here: on more than two threads, without git's
  // rules, whose state follows one walk down and up (TreeWalk keeps it).
  static bool Takes(const RunOptions& options);

  // Walks options.directory for options.fileTypes[0], as walk.Walk(0, ...) would, handing back
  // each step in walk order; tells `walk` what later types need (the files counted ahead
  // among them) and sets excludesMatched[i] for each of options.excludes that passed over
  // something. Whatever `emit` throws comes out of here; the steps after it are dropped.
  void Walk(const RunOptions& options, TreeWalk& walk, std::vector<bool>& excludesMatched);

 private:
  struct Folder;
  // Folders in walk order: a folder before those below it, those below it before the ones
  // after it.
  struct WalkOrder {
    bool operator()(const Folder* a, const Folder* b) const;
  };
  struct Tools {
    std::unique_ptr<FileOpener> opener;
    CountScratch scratch;
    bool own = false;  // opens in a descriptor table of its own
    // Opened on this thread in the walk numbered `walk`: the base, and the folder last used.
    std::uint64_t walk = 0;
    std::shared_ptr<Directory> base;
    std::uint64_t at = 0;  // the folder's id
    std::shared_ptr<Directory> dir;
  };
  // A big file's parts; guarded by mutex_.
  struct Parts {
    const PartCount* count = nullptr;
    unsigned total = 0;
    unsigned taken = 0;
    unsigned done = 0;
    std::exception_ptr error;
    // The file, for a thread that opens it again: its folder and name, and what it is.
    Folder* folder = nullptr;
    std::string name;
    FileId id;
    std::int64_t size = 0;
    unsigned helpers = 0;  // threads at its parts besides the one that shares it
  };
  // The batch a thread counts, for a big file among it to be opened again by others.
  struct Counting {
    Folder* folder = nullptr;
    std::span<FileCount* const> counts;
  };
  static thread_local Counting counting_;
  // Where the walk at hand stands; set by Walk().
  struct Current {
    const RunOptions* options = nullptr;
    const EntryRules* rules = nullptr;
    TreeWalk* walk = nullptr;  // with later types, told what they need
  };

  unsigned Threads() const override { return threads_; }
  void Share(unsigned parts, const PartCount& count, CountScratch& mine,
             const InputFile& file) override;
  // Counts parts of the first big file waiting, with mutex_ held, let go meanwhile; where this
  // thread cannot read the file where it was opened, opens it again first.
  void HelpWith(std::unique_lock<std::mutex>& lock, Tools& tools);

  // Waits until `folder` is listed and counted, working meanwhile; with mutex_ held.
  void Await(Folder& folder, std::unique_lock<std::mutex>& lock);
  void Emit(Folder& folder);
  // Takes and does one piece of work, with mutex_ held, let go meanwhile: a part, files, or a
  // folder within the bounds. False when there was none.
  bool WorkOnce(std::unique_lock<std::mutex>& lock, Tools& tools, bool caller);
  // Opens, lists and admits `folder`, then counts its files; `caller`: on the calling thread,
  // which counts only the first batch of a folder it does not wait for.
  void List(Folder& folder, Tools& tools, bool caller);
  // `folder` opened on this thread (the last folder it used, kept), from the base by its path
  // below or from the folder above it; nullptr when it has gone or failed. A failure is kept
  // in `failures` unless the options pass it over; without `failures`, it is thrown.
  std::shared_ptr<Directory> DirectoryOf(Folder& folder, Tools& tools,
                                         std::vector<IoError>* failures);
  // Counts files of `folder` from `begin`, `count` taken already, then more while `more` and
  // some are left; with mutex_ held, let go meanwhile. `folder` is not to be touched after.
  void CountFrom(Folder& folder, std::size_t begin, std::size_t count, Tools& tools, bool more,
                 std::unique_lock<std::mutex>& lock);
  // With mutex_ held: takes up to a batch of `folder`'s files, returns how many from `begin`.
  std::size_t TakeFiles(Folder& folder, std::size_t& begin);
  // With mutex_ held: tells the calling thread that `folder` is done when it waits for it.
  void Finished(Folder& folder);
  void CountPartOf(Parts& parts, unsigned part, CountScratch& scratch, InputFile* file);
  bool WithinBounds() const;
  // With mutex_ held: how many sleeping workers to wake for `units` more pieces of work,
  // starting workers where too few sleep.
  std::size_t Recruit(std::size_t units);
  void Wake(std::size_t workers);
  void Work();
  void Stop();

  FileSystem& fs_;
  const CountOptions& count_;
  const std::function<void(RunStep&)> emit_;
  const unsigned threads_;
  const std::size_t batch_;
  Tools tools_;  // the calling thread's
  Current current_;

  std::mutex mutex_;
  std::condition_variable workReady_, frontDone_, partsDone_;
  std::set<Folder*, WalkOrder> tasks_;  // folders to list
  std::deque<Folder*> files_;           // listed folders with files no thread has taken
  std::deque<Parts*> parts_;            // big files with parts no thread has taken
  Folder* front_ = nullptr;             // what the calling thread waits for
  bool callerWaits_ = false;
  std::size_t ahead_ = 0;       // folders taken and not yet handed back
  std::size_t filesAhead_ = 0;  // files listed and not yet handed back
  bool blocked_ = false;        // a folder waits for the bounds
  unsigned sleeping_ = 0;
  unsigned looking_ = 0;
  bool stopping_ = false;
  bool cannotStart_ = false;
  std::atomic<std::uint64_t> added_ = 0;
  std::atomic<bool> private_ = false;       // workers open in tables of their own
  std::atomic<std::uint64_t> folders_ = 0;  // ids handed out
  std::uint64_t walks_ = 0;  // walks begun  // bumped as work is added, for watching workers
  std::vector<std::thread> workers_;
};

}  // namespace tallisk

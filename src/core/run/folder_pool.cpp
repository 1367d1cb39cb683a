#include "core/run/folder_pool.h"

#include <algorithm>
#include <chrono>
#include <utility>

#include "core/model/run_progress.h"
#include "core/run/beat_wait.h"
#include "core/run/pool_folder.h"
#include "core/walk/folder_listing.h"
#include "core/walk/trailing_delimiter.h"
#include "platform/descriptor_limit.h"
#include "platform/usable_cores.h"

namespace tallisk {
namespace {

// How long a worker that finds nothing to do keeps watching before it sleeps: waking a
// sleeper costs more than a few small files.
constexpr std::chrono::microseconds kLookBeforeSleep{1000};

// Folders and files listed ahead of what is handed back at most: a few thousand keep every
// thread busy and the memory small.
constexpr std::size_t kFoldersAhead = 4096;
constexpr std::size_t kFilesAhead = 8192;

DescriptorShares Shares(unsigned threads) {
  const unsigned resolved = threads != 0 ? threads : UsableCores();
  return ShareDescriptors(DescriptorLimit(), resolved, 64 + 16 * std::size_t{resolved});
}

}  // namespace

thread_local FolderPool::Counting FolderPool::counting_;

bool FolderPool::Takes(const RunOptions& options) {
  // On one or two threads the walk on the calling thread, with a worker counting beside it,
  // measured as fast or faster: here a lone worker sleeps and is woken once a folder.
  const unsigned threads = options.jobs != 0 ? options.jobs : UsableCores();
  return threads > 2 && !options.fileTypes.empty() && !options.gitignore;
}

FolderPool::FolderPool(FileSystem& fs, unsigned threads, const CountOptions& count,
                       std::function<void(RunStep&)> emit)
    : FolderPool(fs, Shares(threads), count, std::move(emit)) {}

FolderPool::FolderPool(FileSystem& fs, const DescriptorShares& shares, const CountOptions& count,
                       std::function<void(RunStep&)> emit)
    : fs_(fs),
      count_(count),
      emit_(std::move(emit)),
      threads_(shares.threads),
      batch_(std::clamp<std::size_t>(fs.FilesPerBatch(), 1, shares.batch)),
      tools_{} {
  tools_.opener = fs.NewOpener();
  workers_.reserve(threads_ - 1);
}

FolderPool::~FolderPool() {
  Stop();
}

void FolderPool::Stop() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  ++added_;
  workReady_.notify_all();
  for (std::thread& worker : workers_) worker.join();
  workers_.clear();
}

void FolderPool::Walk(const RunOptions& options, TreeWalk& walk,
                      std::vector<bool>& excludesMatched) {
  const EntryRules rules(options, IncludeTrailingDelimiter(options.directory));
  auto root = std::make_unique<Folder>();
  root->name = rules.base();
  root->path = rules.base();
  root->id = ++folders_;
  {
    const std::lock_guard lock(mutex_);
    current_ = Current{&options, &rules, options.fileTypes.size() > 1 ? &walk : nullptr};
    tasks_.clear();
    tasks_.insert(root.get());
    files_.clear();
    ahead_ = filesAhead_ = 0;
    ++walks_;
    blocked_ = false;
  }
  try {
    // Depth-first, as the steps are to come: each folder's own, then its folders in order.
    struct Level {
      Folder* folder;
      std::size_t next;
    };
    std::vector<Level> levels;
    std::unique_lock lock(mutex_);
    Await(*root, lock);
    lock.unlock();
    Emit(*root);
    levels.push_back(Level{root.get(), 0});
    while (!levels.empty()) {
      Level& top = levels.back();
      if (top.next < top.folder->children.size()) {
        Folder& child = *top.folder->children[top.next++];
        lock.lock();
        Await(child, lock);
        lock.unlock();
        Emit(child);
        levels.push_back(Level{&child, 0});
        continue;
      }
      levels.pop_back();
      if (current_.walk) current_.walk->LeaveListed();
      // Nothing refers to a folder handed back whose folders are too.
      if (!levels.empty()) levels.back().folder->children[levels.back().next - 1].reset();
    }
  } catch (...) {
    // The workers may be at folders of the tree: it goes once they have stopped.
    Stop();
    const std::lock_guard lock(mutex_);
    stopping_ = false;
    tasks_.clear();
    files_.clear();
    parts_.clear();
    throw;
  }
  for (std::size_t i = 0; i < excludesMatched.size(); ++i) {
    if (rules.Matched(i)) excludesMatched[i] = true;
  }
}

void FolderPool::Await(Folder& folder, std::unique_lock<std::mutex>& lock) {
  front_ = &folder;
  while (!folder.Done()) {
    if (!folder.taken) {
      // Taken first whatever the bounds, from near the back where the walk left it.
      tasks_.erase(&folder);
      folder.taken = true;
      ++ahead_;
      lock.unlock();
      List(folder, tools_, true);
      lock.lock();
      continue;
    }
    std::size_t begin = 0;
    if (const std::size_t n = folder.listed ? TakeFiles(folder, begin) : 0) {
      CountFrom(folder, begin, n, tools_, true, lock);
      continue;
    }
    if (WorkOnce(lock, tools_, true)) continue;
    callerWaits_ = true;
    const bool woken =
        WaitAtMostABeat(frontDone_, lock, [&] { return folder.Done() || !parts_.empty(); });
    callerWaits_ = false;
    if (!woken) {
      lock.unlock();
      RunProgress::Tick();
      lock.lock();
    }
  }
  front_ = nullptr;
  if (folder.fatal) std::rethrow_exception(folder.fatal);
}

void FolderPool::Emit(Folder& folder) {
  if (TreeWalk* walk = current_.walk) {
    walk->EnterListed(folder.name, folder.failed);
    for (std::size_t i = 0; i < folder.steps.size(); ++i) {
      RunStep& step = folder.steps[i];
      if (i < folder.failures) {
        emit_(step);
        continue;
      }
      const std::size_t file = i - folder.failures;
      const std::optional<AheadPlace> place =
          folder.later[file] ? walk->KeepListed(folder.counts[file]->name, folder.firstTypes[file])
                             : std::nullopt;
      if (auto* first = std::get_if<FileToCount>(&step)) {
        first->keep = place;
        emit_(step);
      } else if (place) {
        std::get<FileCountedAhead>(step).keep = *place;
        emit_(step);
      }
    }
  } else {
    for (RunStep& step : folder.steps) emit_(step);
  }
  std::size_t wake = 0;
  {
    const std::lock_guard lock(mutex_);
    --ahead_;
    filesAhead_ -= folder.counts.size();
    if (blocked_ && WithinBounds()) {
      blocked_ = false;
      wake = Recruit(threads_);
    }
  }
  Wake(wake);
  folder.steps = {};
  // Its count of files stays: its folders still ask whether its directory may go.
}

bool FolderPool::WithinBounds() const {
  return ahead_ < kFoldersAhead && filesAhead_ < kFilesAhead;
}

bool FolderPool::WorkOnce(std::unique_lock<std::mutex>& lock, Tools& tools, bool caller) {
  if (!parts_.empty()) {
    HelpWith(lock, tools);
    return true;
  }
  if (!files_.empty()) {
    Folder& folder = *files_.front();
    std::size_t begin = 0;
    const std::size_t n = TakeFiles(folder, begin);
    CountFrom(folder, begin, n, tools, !caller, lock);
    return true;
  }
  if (tasks_.empty()) return false;
  if (!WithinBounds()) {
    blocked_ = true;
    return false;
  }
  // The first in walk order: the steps handed back next wait for it soonest.
  Folder& folder = **tasks_.begin();
  tasks_.erase(tasks_.begin());
  folder.taken = true;
  ++ahead_;
  lock.unlock();
  List(folder, tools, caller);
  lock.lock();
  return true;
}

std::size_t FolderPool::TakeFiles(Folder& folder, std::size_t& begin) {
  begin = folder.nextFile;
  const std::size_t n = std::min(batch_, folder.counts.size() - begin);
  folder.nextFile += n;
  if (n > 0 && folder.nextFile == folder.counts.size()) {
    const auto at = std::find(files_.begin(), files_.end(), &folder);
    if (at != files_.end()) files_.erase(at);
  }
  return n;
}

void FolderPool::CountFrom(Folder& folder, std::size_t begin, std::size_t count, Tools& tools,
                           bool more, std::unique_lock<std::mutex>& lock) {
  while (count > 0) {
    lock.unlock();
    const std::span<FileCount* const> counts = std::span(folder.counts).subspan(begin, count);
    try {
      if (CurrentPoolFaults().countBatch) CurrentPoolFaults().countBatch();
      // Opened on this thread: a folder gone since it was listed leaves its files empty.
      const std::shared_ptr<Directory> dir = DirectoryOf(folder, tools, nullptr);
      for (FileCount* file : counts) file->directory = dir;
      counting_ = Counting{&folder, counts};
      CountFiles(*tools.opener, counts, count_, tools.scratch, threads_ > 1 ? this : nullptr);
    } catch (...) {
      // Beyond a file's own errors (no memory): the run ends where the first of them comes.
      for (FileCount* file : counts) {
        if (!file->error) file->error = std::current_exception();
        file->directory.reset();
      }
    }
    counting_ = Counting{};
    lock.lock();
    folder.counted += count;
    if (folder.Done()) {
      Finished(folder);
      return;  // the calling thread may hand it back and let it go from now on
    }
    count = more && !stopping_ ? TakeFiles(folder, begin) : 0;
  }
}

void FolderPool::Finished(Folder& folder) {
  if (front_ == &folder && callerWaits_) frontDone_.notify_one();
  if (blocked_ && WithinBounds()) {
    blocked_ = false;
    Wake(Recruit(threads_));
  }
}

std::shared_ptr<Directory> FolderPool::DirectoryOf(Folder& folder, Tools& tools,
                                                   std::vector<IoError>* failures) {
  if (tools.at == folder.id) return tools.dir;
  if (tools.walk != walks_) {
    tools.walk = walks_;
    tools.base.reset();
    tools.at = 0;
    tools.dir.reset();
  }
  const RunOptions& options = *current_.options;
  std::vector<IoError> passed;  // when counting, a failure to open the folder fails its files
  std::vector<IoError>& kept = failures ? *failures : passed;
  std::shared_ptr<Directory> dir;
  if (!folder.parent) {
    dir = OpenFolder([&] { return fs_.OpenDirectory(folder.path); }, folder.path, options, kept);
    tools.base = dir;
  } else if (tools.dir && tools.at == folder.parent->id) {
    // Where this thread has just listed the folder above: one name down from there.
    Directory& parent = *tools.dir;
    dir = OpenFolder([&] { return parent.OpenDirectory(folder.name); }, folder.path, options, kept);
  } else {
    const std::string& base = current_.rules->base();
    if (!tools.base) {
      tools.base = OpenFolder([&] { return fs_.OpenDirectory(base); }, base, options, kept);
    }
    if (Directory* from = tools.base.get()) {
      // The path below the base, without its closing "/".
      const std::string_view relative =
          std::string_view(folder.path).substr(base.size(), folder.path.size() - base.size() - 1);
      dir = OpenFolder([&] { return from->OpenDirectoryBelow(relative); }, folder.path, options,
                       kept);
    }
  }
  if (!failures && !kept.empty()) throw kept.front();
  tools.dir = dir;
  tools.at = folder.id;
  return dir;
}

void FolderPool::List(Folder& folder, Tools& tools, bool caller) {
  std::shared_ptr<Directory> dir;
  FolderListing listing;
  try {
    dir = DirectoryOf(folder, tools, &listing.failures);
    if (dir) {
      ListFolder(*dir, folder.path, current_.options->fileTypes, *current_.rules, *current_.options,
                 listing);
    }
    folder.failed = !dir || listing.failed;
    folder.steps.reserve(listing.failures.size() + listing.files.size());
    for (IoError& failure : listing.failures)
      folder.steps.emplace_back(DirectoryFailure{std::move(failure)});
    folder.failures = listing.failures.size();
    for (std::size_t i = 0; i < listing.files.size(); ++i) {
      // Its directory is the one of the thread that counts it, set as it does.
      FileCount count{nullptr, std::move(listing.files[i]), {}, {}, {}, false};
      if (listing.firstTypes[i] == 0) {
        std::string path = folder.path + count.name;
        folder.steps.emplace_back(FileToCount{std::move(count), std::move(path), 0, {}, false});
      } else {
        // Only later types admit it: counted now, kept if the walk keeps it.
        folder.steps.emplace_back(FileCountedAhead{std::move(count), {}});
      }
    }
    folder.counts.reserve(listing.files.size());
    for (std::size_t i = folder.failures; i < folder.steps.size(); ++i) {
      RunStep& step = folder.steps[i];
      auto* first = std::get_if<FileToCount>(&step);
      folder.counts.push_back(first ? &first->count : &std::get<FileCountedAhead>(step).count);
    }
    folder.firstTypes = std::move(listing.firstTypes);
    folder.later = std::move(listing.later);
    folder.children.reserve(listing.folders.size());
    for (std::string& name : listing.folders) {
      auto child = std::make_unique<Folder>();
      child->parent = &folder;
      child->place = folder.place;
      child->place.push_back(static_cast<std::uint32_t>(folder.children.size()));
      child->id = ++folders_;
      child->path = folder.path + name + "/";
      child->name = std::move(name);
      folder.children.push_back(std::move(child));
    }
  } catch (...) {
    // No room for what the listing gave: the run ends where the folder's steps would be.
    folder.fatal = std::current_exception();
    folder.steps.clear();
    folder.counts.clear();
    folder.children.clear();
  }

  std::unique_lock lock(mutex_);
  folder.listed = true;
  filesAhead_ += folder.counts.size();
  for (const std::unique_ptr<Folder>& child : folder.children) tasks_.insert(child.get());
  std::size_t begin = 0;
  const std::size_t mine = TakeFiles(folder, begin);
  if (folder.nextFile < folder.counts.size()) files_.push_back(&folder);
  const std::size_t units =
      folder.children.size() + (folder.counts.size() - folder.nextFile + batch_ - 1) / batch_;
  const std::size_t wake = units > 0 ? Recruit(units) : 0;
  if (units > 0) ++added_;
  if (mine == 0) {
    Finished(folder);
    lock.unlock();
    Wake(wake);
    return;
  }
  lock.unlock();
  Wake(wake);
  lock.lock();
  // The calling thread counts on only for the folder it waits for.
  CountFrom(folder, begin, mine, tools, !caller || front_ == &folder, lock);
}

std::size_t FolderPool::Recruit(std::size_t units) {
  if (stopping_) return 0;
  units -= std::min<std::size_t>(units, looking_);
  const std::size_t wake = std::min<std::size_t>(units, sleeping_);
  for (std::size_t more = units - wake; more > 0 && !cannotStart_ && workers_.size() + 1 < threads_;
       --more) {
    try {
      if (CurrentPoolFaults().startThread) CurrentPoolFaults().startThread();
      workers_.emplace_back([this] { Work(); });
    } catch (const std::exception&) {
      cannotStart_ = true;  // those there are do the work, the calling thread at least
    }
  }
  return wake;
}

void FolderPool::Wake(std::size_t workers) {
  for (std::size_t i = 0; i < workers; ++i) workReady_.notify_one();
}

void FolderPool::Work() {
  std::unique_ptr<Tools> tools;
  try {
    tools = std::make_unique<Tools>();
    tools->opener = fs_.NewOpener();
  } catch (...) {
    tools.reset();
  }
  // Files opened on this thread only: threads that open many need not queue on one table.
  if (tools && fs_.OwnDescriptors()) {
    tools->own = true;
    private_.store(true, std::memory_order_relaxed);
  }
  std::unique_lock lock(mutex_);
  if (!tools || !tools->opener) {
    cannotStart_ = true;
    return;
  }
  for (;;) {
    if (stopping_) return;
    if (WorkOnce(lock, *tools, false)) continue;
    if (threads_ > 2) {
      // Watch a while before sleeping: work comes again soon while a walk goes on.
      const std::uint64_t seen = added_.load();
      ++looking_;
      lock.unlock();
      const auto until = std::chrono::steady_clock::now() + kLookBeforeSleep;
      while (added_.load(std::memory_order_relaxed) == seen &&
             std::chrono::steady_clock::now() < until) {
        std::this_thread::yield();
      }
      lock.lock();
      --looking_;
      if (stopping_) return;
      if (WorkOnce(lock, *tools, false)) continue;
    }
    ++sleeping_;
    workReady_.wait(lock);
    --sleeping_;
  }
}

}  // namespace tallisk

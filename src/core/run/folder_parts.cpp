// How the folder pool shares a big file's parts among its threads, which may each keep
// descriptors of their own.
#include <algorithm>

#include "core/model/run_progress.h"
#include "core/run/beat_wait.h"
#include "core/run/folder_pool.h"
#include "core/run/pool_folder.h"

namespace tallisk {

void FolderPool::HelpWith(std::unique_lock<std::mutex>& lock, Tools& tools) {
  Parts& parts = *parts_.front();
  // Counted until this thread is through with the parts: the thread that shares them waits
  // for that before they go.
  ++parts.helpers;
  std::unique_ptr<InputFile> own;
  bool help = true;
  // Where threads keep descriptors of their own, no thread reads another's file: each opens it
  // again, and helps only when that is the same file.
  if (private_.load(std::memory_order_relaxed)) {
    const std::string name = parts.name;
    lock.unlock();
    try {
      if (const std::shared_ptr<Directory> dir = DirectoryOf(*parts.folder, tools, nullptr)) {
        own = dir->OpenFile(name);
      }
    } catch (...) {
      own.reset();
    }
    lock.lock();
    help = own && own->Id() == parts.id && own->Size() == parts.size;
    if (!help) {
      // Not to be had here: the thread that shares it counts the parts left.
      const auto at = std::find(parts_.begin(), parts_.end(), &parts);
      if (at != parts_.end()) parts_.erase(at);
    }
  }
  while (help && parts.taken < parts.total) {
    const unsigned part = parts.taken++;
    if (parts.taken == parts.total) {
      const auto at = std::find(parts_.begin(), parts_.end(), &parts);
      if (at != parts_.end()) parts_.erase(at);
    }
    lock.unlock();
    CountPartOf(parts, part, tools.scratch, own.get());
    lock.lock();
    help = own != nullptr;  // a thread of the same table takes one part at a time, as it comes
  }
  if (--parts.helpers == 0 && parts.done == parts.total) partsDone_.notify_all();
}

void FolderPool::CountPartOf(Parts& parts, unsigned part, CountScratch& scratch, InputFile* file) {
  std::exception_ptr error;
  try {
    if (CurrentPoolFaults().countPart) CurrentPoolFaults().countPart();
    (*parts.count)(part, scratch, file);
  } catch (...) {
    error = std::current_exception();
  }
  const std::lock_guard lock(mutex_);
  if (error && !parts.error) parts.error = error;
  if (++parts.done == parts.total && parts.helpers == 0) partsDone_.notify_all();
}

void FolderPool::Share(unsigned total, const PartCount& count, CountScratch& mine,
                       const InputFile& file) {
  Parts parts;
  parts.count = &count;
  parts.total = total;
  parts.id = file.Id();
  parts.size = file.Size();
  // The file being counted is the first of this thread's batch not yet let go of.
  if (counting_.folder) {
    for (FileCount* counted : counting_.counts) {
      if (!counted->directory) continue;
      parts.folder = counting_.folder;
      parts.name = counted->name;
      break;
    }
  }
  if (private_.load(std::memory_order_relaxed) && !parts.folder) {
    for (unsigned i = 0; i < total; ++i) CountPartOf(parts, i, mine, nullptr);
    if (parts.error) std::rethrow_exception(parts.error);
    return;
  }
  std::size_t wake = 0;
  {
    const std::lock_guard lock(mutex_);
    parts_.push_back(&parts);
    wake = Recruit(total - 1);
    if (callerWaits_) frontDone_.notify_one();
  }
  ++added_;
  Wake(wake);
  for (;;) {
    unsigned part = 0;
    {
      const std::lock_guard lock(mutex_);
      if (parts.taken == parts.total) break;
      part = parts.taken++;
      if (parts.taken == parts.total) {
        const auto at = std::find(parts_.begin(), parts_.end(), &parts);
        if (at != parts_.end()) parts_.erase(at);
      }
    }
    CountPartOf(parts, part, mine, nullptr);
  }
  std::unique_lock lock(mutex_);
  // Also until no other thread still looks at the parts.
  while (!WaitAtMostABeat(partsDone_, lock,
                          [&parts] { return parts.done == parts.total && parts.helpers == 0; })) {
    lock.unlock();
    RunProgress::Tick();
    lock.lock();
  }
  if (parts.error) std::rethrow_exception(parts.error);
}

}  // namespace tallisk

#include "core/diff/diff_run.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <set>
#include <thread>
#include <unordered_map>
#include <vector>

#include "core/model/failure_policy.h"
#include "core/syntax/language_detect.h"
#include "core/walk/trailing_delimiter.h"
#include "core/walk/tree_walk.h"

namespace tallisk {
namespace {

// Does what `outcome` says with `error`, as FailurePolicy::Apply does for a count's sink.
void Apply(FailurePolicy::Outcome outcome, IoError error, DiffSink& sink) {
  switch (outcome) {
    case FailurePolicy::Outcome::kEndRun:
      throw std::move(error);
    case FailurePolicy::Outcome::kReport:
      sink.AddFailure(error);
      break;
    case FailurePolicy::Outcome::kPassOver:
      break;
  }
}

// The files a walk admits, by their path below its base, each once.
class FileLister final : public WalkVisitor {
 public:
  FileLister(std::size_t baseSize, const RunOptions& options, DiffSink& sink)
      : baseSize_(baseSize), policy_(options), sink_(sink) {}

  void File(const std::shared_ptr<Directory>& /*directory*/, const std::string& /*name*/,
            std::string path, std::optional<AheadPlace> /*keep*/, bool /*repeated*/) override {
    files_.insert(path.substr(baseSize_));
  }
  void DirectoryFailed(IoError error) override {
    Apply(policy_.ForFolder(error), std::move(error), sink_);
  }
  void RulePassedOver(IoError error) override {
    Apply(policy_.ForGitRules(error), std::move(error), sink_);
  }

  std::vector<std::string> Take() { return {files_.begin(), files_.end()}; }

 private:
  std::size_t baseSize_;
  FailurePolicy policy_;
  DiffSink& sink_;
  std::set<std::string> files_;  // std::less: bytes compared, as git orders paths
};

std::vector<std::string> ListFiles(const DiffSide& side, const RunOptions& options,
                                   DiffSink& sink) {
  RunOptions walkOptions = options;
  walkOptions.directory = side.directory;
  const std::string base = IncludeTrailingDelimiter(side.directory);
  FileLister lister(base.size(), options, sink);
  TreeWalk walk(*side.fs, walkOptions);
  for (std::size_t type = 0; type < options.fileTypes.size(); ++type) walk.Walk(type, lister);
  return lister.Take();
}

// The whole of the file at `path`, none when it has gone since it was listed.
std::optional<std::string> ReadWhole(FileSystem& fs, const std::string& path) {
  const std::unique_ptr<InputFile> file = fs.OpenRead(path);
  if (!file) return std::nullopt;
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(std::max<std::int64_t>(file->Size(), 0)));
  char buffer[65536];
  while (const std::size_t got = file->Read(buffer, sizeof buffer)) bytes.append(buffer, got);
  return bytes;
}

// One file of the comparison: its path in each state where it has one.
struct Pair {
  std::string path;     // as reported
  std::string oldPath;  // in the old state; empty when only in the new
  bool inNew = false;
  bool renamed = false;
  FileChange change;
  const Language* language = nullptr;  // found once, from the newer state's name and bytes
  std::exception_ptr error;
  std::string errorPath;
};

Pair RemovedFile(const std::string& path) {
  Pair pair;
  pair.path = path;
  pair.oldPath = path;
  return pair;
}

std::string_view NameOf(std::string_view path) {
  return path.substr(path.find_last_of('/') + 1);
}

// Takes the added file `added` as the removed file `removed` moved there.
void Move(std::vector<Pair>& pairs, std::vector<bool>& taken, std::size_t removed,
          std::size_t added) {
  taken[removed] = true;
  pairs[added].oldPath = pairs[removed].oldPath;
  pairs[added].renamed = true;
}

// Pairs the removed and added files that `known` names as moved.
void ApplyMoves(std::vector<Pair>& pairs, std::vector<bool>& taken,
                const std::vector<std::pair<std::string, std::string>>& known) {
  std::unordered_map<std::string_view, std::size_t> removed, added;
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    if (!pairs[i].inNew) removed.emplace(pairs[i].oldPath, i);
    if (pairs[i].inNew && pairs[i].oldPath.empty()) added.emplace(pairs[i].path, i);
  }
  for (const auto& [from, to] : known) {
    const auto old = removed.find(from);
    const auto now = added.find(to);
    if (old == removed.end() || now == added.end() || taken[old->second]) continue;
    Move(pairs, taken, old->second, now->second);
    added.erase(now);
  }
}

// Pairs the removed files left with added ones of the same bytes, as git finds exact renames.
void FindExactMoves(std::vector<Pair>& pairs, std::vector<bool>& taken, const DiffSide& before,
                    const DiffSide& after) {
  const std::string oldBase = IncludeTrailingDelimiter(before.directory);
  const std::string newBase = IncludeTrailingDelimiter(after.directory);
  std::unordered_multimap<std::string, std::size_t> removed;  // bytes to their pair
  std::vector<std::size_t> added;
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    if (!pairs[i].inNew && !taken[i]) {
      if (std::optional<std::string> bytes = ReadWhole(*before.fs, oldBase + pairs[i].oldPath)) {
        removed.emplace(std::move(*bytes), i);
      }
    } else if (pairs[i].inNew && pairs[i].oldPath.empty()) {
      added.push_back(i);
    }
  }
  if (removed.empty()) return;
  for (const std::size_t i : added) {
    const std::optional<std::string> bytes = ReadWhole(*after.fs, newBase + pairs[i].path);
    if (!bytes) continue;
    const auto [first, last] = removed.equal_range(*bytes);
    std::optional<std::size_t> chosen;
    for (auto it = first; it != last; ++it) {
      if (taken[it->second]) continue;
      if (!chosen) chosen = it->second;
      if (NameOf(pairs[it->second].oldPath) == NameOf(pairs[i].path)) {
        chosen = it->second;
        break;
      }
    }
    if (chosen) Move(pairs, taken, *chosen, i);
  }
}

// Finds the moves `moves` asks for, and drops the removed files that moved.
void FindMoves(std::vector<Pair>& pairs, const MoveFinding& moves, const DiffSide& before,
               const DiffSide& after) {
  std::vector<bool> taken(pairs.size(), false);
  ApplyMoves(pairs, taken, moves.known);
  if (moves.exact) FindExactMoves(pairs, taken, before, after);
  std::vector<Pair> kept;
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    if (!taken[i]) kept.push_back(std::move(pairs[i]));
  }
  pairs = std::move(kept);
}

void Compare(Pair& pair, const DiffSide& before, const DiffSide& after) {
  const std::string oldPath = IncludeTrailingDelimiter(before.directory) + pair.oldPath;
  const std::string newPath = IncludeTrailingDelimiter(after.directory) + pair.path;
  try {
    std::optional<std::string> oldBytes, newBytes;
    if (!pair.oldPath.empty()) {
      pair.errorPath = oldPath;
      oldBytes = ReadWhole(*before.fs, oldPath);
    }
    if (pair.inNew) {
      pair.errorPath = newPath;
      newBytes = ReadWhole(*after.fs, newPath);
    }
    // A file gone since the listing stands as an empty one, as a count takes it.
    if (!pair.oldPath.empty() && !oldBytes) oldBytes.emplace();
    if (pair.inNew && !newBytes) newBytes.emplace();
    std::optional<std::string_view> oldView, newView;
    if (oldBytes) oldView = *oldBytes;
    if (newBytes) newView = *newBytes;
    const std::string_view reported = pair.inNew ? pair.path : pair.oldPath;
    const std::string_view bytes = newView ? *newView : oldView ? *oldView : std::string_view();
    pair.language = DetectLanguage(reported, bytes, true).language;
    pair.change = CompareFile(oldView, newView, pair.language);
  } catch (...) {
    pair.error = std::current_exception();
  }
}

}  // namespace

void RunDiff(const DiffSide& before, const DiffSide& after, const RunOptions& options,
             const MoveFinding& moves, DiffSink& sink) {
  const std::vector<std::string> oldFiles = ListFiles(before, options, sink);
  const std::vector<std::string> newFiles = ListFiles(after, options, sink);
  std::vector<Pair> pairs;
  auto oldAt = oldFiles.begin();
  for (const std::string& path : newFiles) {
    for (; oldAt != oldFiles.end() && *oldAt < path; ++oldAt) pairs.push_back(RemovedFile(*oldAt));
    Pair& pair = pairs.emplace_back();
    pair.path = path;
    pair.inNew = true;
    if (oldAt != oldFiles.end() && *oldAt == path) pair.oldPath = *oldAt++;
  }
  for (; oldAt != oldFiles.end(); ++oldAt) pairs.push_back(RemovedFile(*oldAt));
  if (moves.exact || !moves.known.empty()) FindMoves(pairs, moves, before, after);

  // Workers take the pairs in order; the files are reported in that order as they are done.
  const unsigned jobs = std::min<std::size_t>(
      std::max<std::size_t>(pairs.size(), 1),
      options.jobs ? options.jobs : std::max(1u, std::thread::hardware_concurrency()));
  std::atomic<std::size_t> next = 0;
  std::vector<char> done(pairs.size(), 0);
  std::mutex mutex;
  std::condition_variable ready;
  std::atomic<bool> stop = false;
  auto work = [&] {
    for (std::size_t i; !stop && (i = next++) < pairs.size();) {
      Compare(pairs[i], before, after);
      const std::lock_guard lock(mutex);
      done[i] = 1;
      ready.notify_all();
    }
  };
  std::vector<std::jthread> workers;
  for (unsigned i = 0; i < jobs && jobs > 1; ++i) workers.emplace_back(work);
  struct StopOnExit {
    std::atomic<bool>& stop;
    ~StopOnExit() { stop = true; }
  } stopOnExit{stop};
  if (jobs == 1) work();
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    {
      std::unique_lock lock(mutex);
      ready.wait(lock, [&] { return done[i] != 0; });
    }
    Pair& pair = pairs[i];
    if (pair.error) {
      try {
        std::rethrow_exception(pair.error);
      } catch (IoError& error) {
        error.SetPath(pair.errorPath);
        Apply(FailurePolicy(options).ForFile(error), std::move(error), sink);
        continue;
      }
    }
    const std::string_view path = pair.inNew ? pair.path : pair.oldPath;
    sink.AddFile(FileDiffReport{path, pair.renamed ? std::string_view(pair.oldPath) : "",
                                pair.language, pair.change});
    pair = Pair{};  // its memory goes now
  }
}

}  // namespace tallisk

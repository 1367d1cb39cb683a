// The pool hands steps back in walk order whatever order their files finish in: a first file
// held back until later ones are counted still comes first, an error shows where its file
// lies, and numbers counted ahead for a later type reach that type's turn.
#include "core/run/count_pool.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <new>
#include <set>
#include <sstream>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "core/run/count_run.h"
#include "platform/file_ring.h"
#include "platform/io_error.h"
#include "support/hooked_file_system.h"
#include "support/recording_sink.h"
#include "support/run_options.h"
#include "support/signal.h"
#include "support/temp_tree.h"

namespace tallisk {
namespace {

using testing::Signal;

struct HeldRun {
  testing::RecordingSink sink;
  std::vector<std::string> failed;  // paths of the failures reported
  std::string error;                // the path of the error that ended the run
};

// Counts `tree` for "*.cpp" then "*.h" on `jobs` threads. With `holdFirst`, the first file's
// open waits until the walk has gone on into "sub/" and the first file of the "*.h" type there
// is opened: by then every .cpp file of "sub/" is counted, all on another thread.
void CountHeld(const testing::TempTree& tree, bool together, unsigned jobs, bool holdFirst,
               bool keepGoing, HeldRun& run, bool& inTime) {
  class Sink final : public ReportSink {
   public:
    explicit Sink(HeldRun& run) : run_(run) {}
    void AddLogEntry(std::string_view entry) override { run_.sink.AddLogEntry(entry); }
    void AddFile(const FileReport& file) override { run_.sink.AddFile(file); }
    void AddFailure(const IoError& error) override { run_.failed.push_back(error.path()); }

   private:
    HeldRun& run_;
  } sink(run);
  Signal firstTaken, laterDone;
  testing::HookedFileSystem fs(together);
  const std::string first = tree.Path("f00.cpp");
  const std::string failing = tree.Path("sub/g05.cpp");
  const std::string later = tree.Path("sub/h00.h");
  fs.beforeOpen = [&](const std::string& path) {
    if (holdFirst && path == first) {
      firstTaken.Give();
      if (!laterDone.Wait()) inTime = false;
    }
    if (holdFirst && path == later) laterDone.Give();
    if (path == failing) throw IoError(5);
  };
  fs.beforeOpenDirectory = [&](const std::string& path) {
    // The walk, on the calling thread, goes on only once a worker has the first file.
    if (holdFirst && path == tree.Path("sub/") && !firstTaken.Wait()) inTime = false;
  };
  RunOptions options = testing::Options(tree.Root(), {"*.cpp", "*.h"});
  options.jobs = jobs;
  options.keepGoing = keepGoing;
  try {
    RunCount(fs, sink, options);
  } catch (const IoError& error) {
    run.error = error.path();
  }
  if (keepGoing) {
    EXPECT_EQ(fs.opened, 48);  // each file once, the .h files ahead of their turn
  }
}

class CountPoolTest : public ::testing::TestWithParam<bool> {};

TEST_P(CountPoolTest, FilesFinishedOutOfOrderAreReportedInWalkOrder) {
  if (GetParam() && !CanReadTogether()) GTEST_SKIP() << "no io_uring here";
  testing::TempTree tree;
  // A batch of .cpp files at the top; below, a batch of .cpp files, then .h files.
  for (int i = 0; i < 16; ++i) {
    const std::string n = (i < 10 ? "0" : "") + std::to_string(i);
    tree.File("f" + n + ".cpp", std::string(static_cast<std::size_t>(i) + 1, '\n'));
    tree.File("sub/g" + n + ".cpp", "g\n");
    tree.File("sub/h" + n + ".h", std::string(static_cast<std::size_t>(i) + 2, '\n'));
  }
  for (const bool keepGoing : {false, true}) {
    SCOPED_TRACE(keepGoing ? "going on" : "stopping");
    HeldRun expected, held;
    bool inTime = true;
    CountHeld(tree, GetParam(), 1, false, keepGoing, expected, inTime);
    CountHeld(tree, GetParam(), 2, true, keepGoing, held, inTime);
    ASSERT_TRUE(inTime) << "the first file was not held while later ones were counted";
    EXPECT_EQ(held.sink.log, expected.sink.log);
    EXPECT_EQ(held.sink.Paths(), expected.sink.Paths());
    EXPECT_EQ(held.failed, expected.failed);
    EXPECT_EQ(held.error, expected.error);
    // The error sits where its file lies, after the files before it and before those after.
    const std::vector<std::string> paths = held.sink.Paths();
    if (!keepGoing) {
      EXPECT_EQ(held.error, tree.Path("sub/g05.cpp"));
      ASSERT_EQ(paths.size(), 21u);
      EXPECT_EQ(paths.back(), tree.Path("sub/g04.cpp"));
      continue;
    }
    EXPECT_THAT(held.failed, ::testing::ElementsAre(tree.Path("sub/g05.cpp")));
    ASSERT_EQ(paths.size(), 47u);
    EXPECT_EQ(paths[20], tree.Path("sub/g04.cpp"));
    EXPECT_EQ(paths[21], tree.Path("sub/g06.cpp"));
    // The .h files, counted while the first file was held, report their own numbers.
    EXPECT_EQ(paths[31], tree.Path("sub/h00.h"));
    EXPECT_EQ(held.sink.rows[31].lines, "2");
    EXPECT_EQ(held.sink.rows[46].lines, "17");
    EXPECT_EQ(held.sink.rows[0].lines, "1");  // the held file's own numbers
  }
}

INSTANTIATE_TEST_SUITE_P(Ways, CountPoolTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Together" : "OneByOne"; });

// The threads of this process, but for those the kernel runs for an io_uring. Those are told by
// PF_IO_WORKER in their flags, which they have from the start; their names ("iou-wrk-...") come
// only once they run.
std::size_t ThreadsNow() {
  constexpr unsigned long kIoWorker = 0x10;
  std::size_t threads = 0;
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
    std::ifstream stat(task.path() / "stat");
    std::string line;
    // A task that has ended since the listing has nothing left to read: no thread.
    if (!std::getline(stat, line)) continue;
    // After the name: state, parent, group, session, terminal, its group, and the flags.
    std::istringstream fields(line.substr(line.rfind(')') + 1));
    std::string skipped;
    for (int i = 0; i < 6; ++i) fields >> skipped;
    unsigned long flags = 0;
    if (fields >> flags && (flags & kIoWorker) == 0) ++threads;
  }
  return threads;
}

// The threads before a run. ThreadSanitizer starts a thread of its own along with the process's
// first, so one is started and ended before they are counted.
std::size_t ThreadsBeforeRun() {
  std::thread([] {}).join();
  return ThreadsNow();
}

// Whether this process has an io_uring open.
bool AnyRingOpen() {
  for (const auto& fd : std::filesystem::directory_iterator("/proc/self/fd")) {
    std::error_code error;
    if (std::filesystem::read_symlink(fd.path(), error).string() == "anon_inode:[io_uring]")
      return true;
  }
  return false;
}

// A big file's parts are counted on the pool's own threads, as many as the run has: while each
// thread holds its first read of the file until all of them have read it, the parts still get
// done, and the process never has more threads than the run's jobs beside those it had.
TEST(CountPoolThreadsTest, ABigFilesPartsRunOnThePoolsThreads) {
  testing::TempTree tree;
  std::string big;
  while (big.size() < (std::size_t{32} << 20)) big += "int x;   // a line of a big file\n";
  tree.File("big.cpp", big);
  for (const unsigned jobs : {1u, 4u}) {
    SCOPED_TRACE(jobs);
    testing::HookedFileSystem fs;
    const std::string path = tree.Path("big.cpp");
    const std::size_t before = ThreadsBeforeRun();
    std::mutex mutex;
    std::set<std::thread::id> readers;
    std::size_t most = before;
    Signal all;
    bool inTime = true;
    fs.beforeRead = [&](const std::string& read, std::int64_t) {
      if (read != path) return;
      bool first = false;
      {
        const std::lock_guard lock(mutex);
        first = readers.insert(std::this_thread::get_id()).second;
        most = std::max(most, ThreadsNow());
        if (readers.size() == jobs) all.Give();
      }
      if (first && jobs > 1 && !all.Wait()) inTime = false;
    };
    testing::RecordingSink sink;
    RunOptions options = testing::Options(tree.Root(), {"*.cpp"});
    options.jobs = jobs;
    RunCount(fs, sink, options);
    ASSERT_EQ(sink.rows.size(), 1u);
    std::string lines = sink.rows[0].lines;
    std::erase(lines, '.');  // the thousands' dots
    EXPECT_EQ(lines, std::to_string(std::count(big.begin(), big.end(), '\n')));
    EXPECT_TRUE(inTime) << "fewer threads than jobs took parts";
    EXPECT_LE(most, before + jobs - 1);
    EXPECT_EQ(readers.size(), jobs);
  }
}

// A run of one file, or of a few on one thread, starts no worker; a single file is opened
// without a ring, while a batch of files is opened with one where the kernel has it.
TEST(CountPoolThreadsTest, ASmallRunStartsNoWorkerAndASingleFileNoRing) {
  testing::TempTree tree;
  for (int i = 0; i < 20; ++i) tree.File("many/f" + std::to_string(i) + ".cpp", "x\n");
  tree.File("one/f.cpp", "x\n");
  struct Case {
    const char* folder;
    unsigned jobs;
    bool ring;
  };
  for (const Case& c : {Case{"one", 4, false}, Case{"many", 1, CanReadTogether()}}) {
    SCOPED_TRACE(c.folder);
    testing::HookedFileSystem fs;
    const std::size_t before = ThreadsBeforeRun();
    std::size_t most = before;
    bool ring = false;
    fs.beforeRead = [&](const std::string&, std::int64_t) {
      most = std::max(most, ThreadsNow());
      ring = ring || AnyRingOpen();
    };
    testing::RecordingSink sink;
    RunOptions options = testing::Options(tree.Path(c.folder), {"*.cpp"});
    options.jobs = c.jobs;
    RunCount(fs, sink, options);
    EXPECT_EQ(most, before);
    EXPECT_EQ(ring, c.ring);
  }
}

}  // namespace
}  // namespace tallisk

namespace tallisk {
namespace {

// The rows of a count of `root` on `jobs` threads.
std::vector<std::string> CountedRows(const std::string& root, unsigned jobs) {
  testing::HookedFileSystem fs;
  testing::RecordingSink sink;
  RunOptions options = testing::Options(root, {"*.cpp", "*.h"});
  options.jobs = jobs;
  RunCount(fs, sink, options);
  std::vector<std::string> rows;
  for (const ResultRow& row : sink.rows) rows.push_back(row.path + " " + row.lines);
  return rows;
}

void ManyFiles(const testing::TempTree& tree) {
  for (int i = 0; i < 400; ++i) {
    tree.File("d" + std::to_string(i % 9) + "/f" + std::to_string(i) + (i % 3 ? ".cpp" : ".h"),
              std::string(static_cast<std::size_t>(i % 7), '\n'));
  }
}

std::atomic<int> startsLeft;

// A thread that cannot be started, at the first worker or after some, leaves the work to the
// threads there are: the count is whole, as on one thread.
TEST(CountPoolFaultsTest, AThreadThatCannotBeStartedMeansFewerThreads) {
  testing::TempTree tree;
  ManyFiles(tree);
  const std::vector<std::string> expected = CountedRows(tree.Root(), 1);
  for (const int starts : {0, 1, 3}) {
    SCOPED_TRACE(starts);
    startsLeft = starts;
    SetPoolFaults(PoolFaults{.startThread = [] {
      if (startsLeft-- <= 0) throw std::system_error(EAGAIN, std::generic_category());
    }});
    const std::vector<std::string> rows = CountedRows(tree.Root(), 8);
    SetPoolFaults({});
    EXPECT_EQ(rows, expected);
  }
}

// No memory on a worker ends the run with bad_alloc, coming out of the run on the calling
// thread, after the rows before the files that worker took.
TEST(CountPoolFaultsTest, NoMemoryOnAWorkerEndsTheRunOnTheCallingThread) {
  testing::TempTree tree;
  ManyFiles(tree);
  SetPoolFaults(PoolFaults{.countBatch = [] { throw std::bad_alloc(); }});
  testing::HookedFileSystem fs;
  testing::RecordingSink sink;
  RunOptions options = testing::Options(tree.Root(), {"*.cpp", "*.h"});
  options.jobs = 4;
  options.keepGoing = true;
  EXPECT_THROW(RunCount(fs, sink, options), std::bad_alloc);
  SetPoolFaults({});
  EXPECT_FALSE(sink.log.empty());
}

// No memory while counting a part of a big file ends the run once every part is through,
// whichever thread met it: no thread is left waiting for a part that never ends.
TEST(CountPoolFaultsTest, NoMemoryInAPartOfABigFileEndsTheRun) {
  testing::TempTree tree;
  std::string big;
  while (big.size() < (std::size_t{32} << 20)) big += "int x;   // a line of a big file\n";
  tree.File("big.cpp", big);
  for (const unsigned jobs : {2u, 4u}) {
    SCOPED_TRACE(jobs);
    SetPoolFaults(PoolFaults{.countPart = [] { throw std::bad_alloc(); }});
    testing::HookedFileSystem fs;
    testing::RecordingSink sink;
    RunOptions options = testing::Options(tree.Root(), {"*.cpp"});
    options.jobs = jobs;
    EXPECT_THROW(RunCount(fs, sink, options), std::bad_alloc);
    SetPoolFaults({});
  }
}

}  // namespace
}  // namespace tallisk

/*
 * Checks that long runs call back regularly, and only where and as often as asked. The sink names
 * an interval through ProgressInterval, and its Progress calls land as "beat" in the same list as
 * log entries and files, so a test can count the beats that came before a given event. The last
 * test drives RunProgress directly, where an object's scope and its thread decide whether Tick
 * does anything.
 */
#include "core/model/run_progress.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "core/run/concat_run.h"
#include "core/run/count_run.h"
#include "platform/posix_file_system.h"
#include "support/run_options.h"
#include "support/temp_tree.h"

namespace tallisk {
namespace {

using namespace std::chrono_literals;

// Records the run's reports and its heartbeats in the order they come.
class BeatRecorder final : public ReportSink {
 public:
  // The tests use 1ns to make a beat due at practically every chance, so the result hangs on how
  // often the run offers one and hardly on the machine's speed.
  explicit BeatRecorder(std::chrono::nanoseconds interval) : interval_(interval) {}

  void AddLogEntry(std::string_view entry) override { events.emplace_back(entry); }
  void AddFile(const FileReport& file) override {
    events.push_back("file " + std::string(file.path));
  }
  std::chrono::nanoseconds ProgressInterval() const override { return interval_; }
  void Progress() override { events.emplace_back("beat"); }

  // The beats that came before the first event `until`.
  long BeatsBefore(const std::string& until) const {
    // If `until` never came, the check below fails but the count goes on over all the events.
    const auto end = std::find(events.begin(), events.end(), until);
    EXPECT_NE(end, events.end()) << until;
    return std::count(events.begin(), end, "beat");
  }

  // No lock guards the list, so calls into the sink must not overlap, even when the run has
  // several threads.
  std::vector<std::string> events;

 private:
  std::chrono::nanoseconds interval_;
};

struct BigFileCase {
  const char* name;
  bool syntax;
  unsigned jobs;
  std::size_t megabytes;  // 20 and more is shared among the threads
};

class BigFileBeatTest : public ::testing::TestWithParam<BigFileCase> {};

// A run that reads one big file beats while it reads it, not only once the file is done.
TEST_P(BigFileBeatTest, BeatsWhileReadingOneFile) {
  const BigFileCase& param = GetParam();
  testing::TempTree tree;
  // Filled up to the first line that reaches the size: 4 megabytes are 4 << 20 = 4194304 bytes,
  // passed by less than one line.
  std::string text;
  const std::string line = "int x = 1; // a line of some length to fill the file with\n";
  while (text.size() < param.megabytes << 20) text += line;
  tree.File("big.cpp", text);
  RunOptions options = testing::Options(tree.Root() + "/", {"*.cpp"});
  options.count.syntax = param.syntax;
  options.jobs = param.jobs;

  PosixFileSystem fs;
  BeatRecorder sink(1ns);
  RunCount(fs, sink, options);
  const std::string header = "Suche " + tree.Root() + "/*.cpp";
  // Taking off the beats before the header leaves those between it and the file's report. One
  // alone would not do, as it could fall at the end of the file.
  EXPECT_GE(sink.BeatsBefore("file " + tree.Root() + "/big.cpp") - sink.BeatsBefore(header), 2);
}

INSTANTIATE_TEST_SUITE_P(Cases, BigFileBeatTest,
                         ::testing::Values(BigFileCase{"Plain", false, 1, 4},
                                           BigFileCase{"BySyntax", true, 1, 4},
                                           BigFileCase{"BySyntaxOnThreads", true, 4, 4},
                                           BigFileCase{"InPartsOnThreads", false, 4, 20}),
                         [](const auto& info) { return std::string(info.param.name); });

// None of the 40 files matches the mask, so no file is reported and the beats before the first
// separator must come from the walk itself.
TEST(RunProgressTest, BeatsWhileAWalkAdmitsNothing) {
  testing::TempTree tree;
  for (int i = 0; i < 40; ++i) tree.File("sub/file" + std::to_string(i) + ".txt", "x\n");
  PosixFileSystem fs;
  BeatRecorder sink(1ns);
  RunCount(fs, sink, testing::Options(tree.Root() + "/", {"*.xyz"}));
  EXPECT_GE(sink.BeatsBefore(testing::kSep), 2);
}

TEST(RunProgressTest, BeatsWhileAJoinCopies) {
  testing::TempTree tree;
  tree.File("big.txt", std::string(2 << 20, 'x'));
  PosixFileSystem fs;
  BeatRecorder sink(1ns);
  // The output lies in the folder being joined, but its name does not match "*.txt", which keeps
  // it out of its own input.
  RunConcat(fs, sink, testing::Options(tree.Root() + "/", {"*.txt"}), tree.Path("out.dat"));
  EXPECT_GE(sink.BeatsBefore("file " + tree.Root() + "/big.txt"), 2);
}

// The control: a sink that asks for no beats, or for rare ones, gets none in a quick run.
TEST(RunProgressTest, BeatsOnlyAsOftenAsAsked) {
  testing::TempTree tree;
  tree.File("a.cpp", std::string(1 << 20, '\n'));
  PosixFileSystem fs;
  for (const std::chrono::nanoseconds interval : {0ns, std::chrono::nanoseconds(1h)}) {
    BeatRecorder sink(interval);
    RunCount(fs, sink, testing::Options(tree.Root() + "/", {"*.cpp"}));
    EXPECT_EQ(std::count(sink.events.begin(), sink.events.end(), "beat"), 0);
  }
}

// Tick and WaitLimit are static and act on the RunProgress alive on the calling thread. On another
// thread, or once the object is gone, Tick does nothing and WaitLimit is zero.
TEST(RunProgressTest, TicksOnlyOnTheThreadThatMadeIt) {
  // Declared outside the block because the callback refers to it and the checks after the block
  // still read it.
  int beats = 0;
  {
    const RunProgress progress(1ns, [&beats] { ++beats; });
    std::thread([] {
      for (int i = 0; i < 100; ++i) RunProgress::Tick();
      EXPECT_EQ(RunProgress::WaitLimit(), 0ns);
    }).join();
    EXPECT_EQ(beats, 0);
    EXPECT_EQ(RunProgress::WaitLimit(), 1ns);
    // One millisecond is far beyond the 1ns interval, so the next Tick is certain to find a beat
    // due.
    std::this_thread::sleep_for(1ms);
    RunProgress::Tick();
    EXPECT_EQ(beats, 1);
  }
  RunProgress::Tick();
  EXPECT_EQ(beats, 1);
  EXPECT_EQ(RunProgress::WaitLimit(), 0ns);
}

}  // namespace
}  // namespace tallisk

/*
 * Checks when the progress line appears, what it says and how it is taken off again. The drawing
 * test writes into a pipe and hands Tick made-up times counted from one start, so it never has to
 * wait. Pseudo terminals serve where the code asks whether a descriptor is a terminal, and the
 * last test runs the whole command on one.
 */
#include "app/progress_line.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <unistd.h>

#include <string>

#include "app/run_tool.h"
#include "support/temp_tree.h"

namespace tallisk {
namespace {

using namespace std::chrono_literals;

// Both ends of a pipe, closed at the end; what was written is read back without blocking.
class Pipe {
 public:
  // Without O_NONBLOCK, Read would hang on an empty pipe, since the write end is still open in
  // this process.
  Pipe() { EXPECT_EQ(pipe2(fds_, O_NONBLOCK | O_CLOEXEC), 0); }
  ~Pipe() {
    close(fds_[0]);
    close(fds_[1]);
  }
  int writer() const { return fds_[1]; }
  std::string Read() const {
    std::string text;
    char buffer[4096];
    for (ssize_t n; (n = read(fds_[0], buffer, sizeof buffer)) > 0;) text.append(buffer, n);
    return text;
  }

 private:
  int fds_[2] = {-1, -1};
};

TEST(ProgressLineTest, ShowsOnATerminalOnlyAndNeverWhenQuiet) {
  int terminal = -1, other = -1;
  // openpty gives the controlling end first and the terminal end second.
  ASSERT_EQ(openpty(&other, &terminal, nullptr, nullptr, nullptr), 0);
  const Pipe pipe;
  EXPECT_TRUE(ShowsProgress(terminal, false));
  EXPECT_FALSE(ShowsProgress(terminal, true));
  EXPECT_FALSE(ShowsProgress(pipe.writer(), false));
  EXPECT_FALSE(ShowsProgress(-1, false));
  close(terminal);
  close(other);
}

TEST(ProgressLineTest, DrawsInPlaceOnceTheRunHasGoneOnForTheDelayAndClearsItself) {
  const Pipe pipe;
  const auto start = ProgressLine::Clock::now();
  {
    ProgressLine line(pipe.writer(), start, 1s);
    line.Add(1000);
    line.Add(536);
    line.Clear();  // nothing shown yet: nothing to take off
    line.Tick(start + 999ms);
    EXPECT_EQ(pipe.Read(), "");
    // 1000 + 536 = 1536 bytes make 1.5 KiB, and 2 files in 2 s make 1 file/s. The \x1b[K erases
    // what a longer earlier text would leave behind the new one.
    line.Tick(start + 2s);
    EXPECT_EQ(pipe.Read(), "\r2 files, 1.5 KiB, 1 files/s\x1b[K");
    line.Add(0);
    line.Tick(start + 3s);
    EXPECT_EQ(pipe.Read(), "\r3 files, 1.5 KiB, 1 files/s\x1b[K");
    line.Clear();
    EXPECT_EQ(pipe.Read(), "\r\x1b[K");
    // Clear does not end the drawing: the next Tick shows the line again. 3 files in 4 s give a
    // rate of 0, the fraction dropped.
    line.Tick(start + 4s);
    EXPECT_EQ(pipe.Read(), "\r3 files, 1.5 KiB, 0 files/s\x1b[K");
  }
  EXPECT_EQ(pipe.Read(), "\r\x1b[K");  // gone with the run
}

TEST(ProgressLineTest, TextGivesSizesWithOneDecimal) {
  EXPECT_EQ(ProgressLine::Text(0, 0, 0), "0 files, 0 B, 0 files/s");
  EXPECT_EQ(ProgressLine::Text(5, 1023, 2), "5 files, 1023 B, 2 files/s");
  EXPECT_EQ(ProgressLine::Text(5, 1024, 2), "5 files, 1.0 KiB, 2 files/s");
  // 5,500,000,000 / 2^30 is about 5.12; 165000 / 18 is about 9166.7, cut to 9166.
  EXPECT_EQ(ProgressLine::Text(165000, 5'500'000'000, 18), "165000 files, 5.1 GiB, 9166 files/s");
  EXPECT_EQ(ProgressLine::Text(1, std::int64_t{3} << 40, 1), "1 files, 3.0 TiB, 1 files/s");
}

// A run whose standard error is no terminal, or that is quiet, draws nothing there.
TEST(ProgressLineTest, ARunDrawsNoLineWhereItMayNot) {
  testing::TempTree tree;
  tree.File("a.cpp", "x\n");
  int terminal = -1, other = -1;
  ASSERT_EQ(openpty(&other, &terminal, nullptr, nullptr, nullptr), 0);
  fcntl(other, F_SETFL, O_NONBLOCK);
  const char* argv[] = {"tallisk-count", "--quiet", "--summary", tree.Root().c_str()};
  std::ostringstream out, err;
  PosixFileSystem fs;
  EXPECT_EQ(RunCountCommand(4, argv, out, err, fs, CountTerminal{terminal, nullptr}), kExitOk);
  char buffer[64];
  // With nothing drawn the non-blocking read gives -1; a drawn line would give at least one byte.
  EXPECT_LT(read(other, buffer, sizeof buffer), 1);
  close(terminal);
  close(other);
}

}  // namespace
}  // namespace tallisk

/*
 * Runs RunConcat over small trees and checks the joined bytes, what the sink was told and which
 * IoError ends a join that fails. The output is opened first, then each mask gets its own pass
 * over the tree, with a header, the files found and a separator in the sink's log. An error stops
 * the run at the file where it happens: what was joined before stays in the output, and later
 * files are not reached. Most tests use the real file system; a full disk and an unreadable file
 * are brought about on purpose.
 */
#include "core/concat_run.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <csignal>

#include "core/concat_directory.h"
#include "platform/io_error.h"
#include "platform/posix_file_system.h"
#include "support/faulty_file_system.h"
#include "support/recording_sink.h"
#include "support/run_options.h"
#include "support/temp_tree.h"

namespace tallisk {
namespace {

using ::testing::ElementsAre;
using testing::kSep;
using testing::Options;

// Line ends come out as CR LF, also after a last line that had none. A lone CR vanishes
// ("lone\rcr" becomes "lonecr"), and the byte 0x1A ends its file, so "after" is missing from the
// result. The masks rule the order: x.h comes after sub/c.cpp because *.h is the second pass.
TEST(RunConcatTest, JoinsLinesWithCrLfFileAfterFile) {
  testing::TempTree tree;
  tree.File("src/a.cpp", "one\ntwo\nthree");  // last line without its end
  tree.File("src/b.cpp", "\t  indented\r\nlone\rcr\r\n");
  tree.File("src/empty.cpp");
  tree.File("src/x.h", "header\n");
  tree.File("src/sub/c.cpp",
            "deep\n\x1a"
            "after\n");
  const std::string out = tree.Path("out/joined.txt");
  // RunConcat does not create the output's folder; without it the run would fail with code 2.
  tree.Dir("out");

  PosixFileSystem fs;
  testing::RecordingSink sink;
  RunConcat(fs, sink, Options(tree.Path("src"), {"*.cpp", "*.h"}), out);

  EXPECT_EQ(testing::ReadBytes(out),
            "one\r\ntwo\r\nthree\r\n\t  indented\r\nlonecr\r\ndeep\r\nheader\r\n");
  const std::string d = tree.Path("src/");
  EXPECT_THAT(sink.log, ElementsAre("Suche " + tree.Path("src") + "*.cpp", "", d + "a.cpp",
                                    d + "b.cpp", d + "empty.cpp", d + "sub/c.cpp", kSep,
                                    "Suche " + tree.Path("src") + "*.h", "", d + "x.h", kSep));
  ASSERT_EQ(sink.rows.size(), 5u);
  // An empty file adds no bytes but still gets its row, with lines and hits left blank rather than
  // 0.
  EXPECT_EQ(sink.rows[2].path, d + "empty.cpp");
  EXPECT_EQ(sink.rows[2].lines, "");
  EXPECT_EQ(sink.rows[2].hits, "");
}

// The output is emptied even when there is no mask to search for, so the old content must be gone.
TEST(RunConcatTest, NoTypeTickedCreatesAnEmptyFile) {
  testing::TempTree tree;
  const std::string out = tree.File("out.txt", "old content");
  PosixFileSystem fs;
  testing::RecordingSink sink;
  RunConcat(fs, sink, Options(tree.Root(), {}), out);
  EXPECT_EQ(testing::ReadBytes(out), "");
  EXPECT_TRUE(sink.log.empty());
}

// The passes know nothing of each other: abc.cpp fits both masks, so its line is there twice.
TEST(RunConcatTest, FileMatchingTwoMasksIsCopiedTwice) {
  testing::TempTree tree;
  tree.File("in/abc.cpp", "x\n");
  PosixFileSystem fs;
  testing::RecordingSink sink;
  RunConcat(fs, sink, Options(tree.Path("in"), {"*.cpp", "a*"}), tree.Path("out.txt"));
  EXPECT_EQ(testing::ReadBytes(tree.Path("out.txt")), "x\r\nx\r\n");
}

// The output lies in the searched folder and fits the mask. It exists by the time the walk starts,
// so the walk meets it between a.txt and c.txt and stops there; the log has neither c.txt nor the
// closing separator.
TEST(RunConcatTest, ReachingItsOwnOutputStopsWithSharingViolation) {
  testing::TempTree tree;
  tree.File("a.txt", "first\n");
  const std::string out = tree.Path("b.txt");
  tree.File("c.txt", "never\n");
  PosixFileSystem fs;
  testing::RecordingSink sink;
  try {
    RunConcat(fs, sink, Options(tree.Root(), {"*.txt"}), out);
    FAIL() << "no error";
  } catch (const IoError& e) {
    EXPECT_EQ(e.code(), 32);
    EXPECT_STREQ(e.what(), "E/A-Fehler 32");
  }
  // What was copied before is on disk, the output was never copied into itself.
  EXPECT_EQ(testing::ReadBytes(out), "first\r\n");
  EXPECT_THAT(sink.log, ElementsAre("Suche " + tree.Root() + "*.txt", "", tree.Path("a.txt")));
}

TEST(RunConcatTest, OutputThatCannotBeCreatedFailsBeforeTheFirstHeader) {
  testing::TempTree tree;
  tree.File("a.cpp", "x\n");
  PosixFileSystem fs;
  testing::RecordingSink sink;
  try {
    RunConcat(fs, sink, Options(tree.Root(), {"*.cpp"}), tree.Path("missing/out.txt"));
    FAIL() << "no error";
  } catch (const IoError& e) {
    EXPECT_EQ(e.code(), 2);
  }
  EXPECT_TRUE(sink.log.empty());
}

// Writes to /dev/full fail with ENOSPC, which must reach the caller as code 101 with its own text.
TEST(RunConcatTest, FullDiskReportsNotEnoughSpace) {
  testing::TempTree tree;
  tree.File("a.cpp", std::string(200000, 'x') + "\n");
  PosixFileSystem fs;
  testing::RecordingSink sink;
  try {
    RunConcat(fs, sink, Options(tree.Root(), {"*.cpp"}), "/dev/full");
    FAIL() << "no error";
  } catch (const IoError& e) {
    EXPECT_EQ(e.code(), 101);
    EXPECT_STREQ(e.what(), "Zu wenig Speicherplatz");
  }
}

TEST(RunConcatTest, DiskThatFillsUpEndsTheJoinAtTheFileThatDidNotFit) {
  testing::TempTree tree;
  tree.File("in/a.cpp", std::string(99, 'a') + "\n");
  tree.File("in/b.cpp", std::string(99, 'b') + "\n");
  tree.File("in/c.cpp", "c\n");
  const std::string out = tree.Path("out.txt");
  // A file size limit stands in for a full disk: writes past it fail with EFBIG.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // By default SIGXFSZ kills the process that writes past the limit; ignored, it lets the write
    // fail with EFBIG.
    signal(SIGXFSZ, SIG_IGN);
    // a.cpp takes 99 + 2 = 101 bytes and fits into 150; b.cpp would bring the output to 202.
    const rlimit limit{150, 150};
    setrlimit(RLIMIT_FSIZE, &limit);
    PosixFileSystem fs;
    testing::RecordingSink sink;
    try {
      RunConcat(fs, sink, Options(tree.Path("in"), {"*.cpp"}), out);
    } catch (const IoError& e) {
      const bool atB = e.code() == EFBIG && e.path() == out && sink.rows.size() == 1 &&
                       sink.rows[0].path == tree.Path("in/a.cpp");
      // _exit skips destructors, so the child does not remove the tree that the parent still
      // reads. The exit status is its only answer.
      _exit(atB ? 0 : 2);
    }
    _exit(1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: no error; 2: the error came elsewhere";
  // Only the 101 bytes of a.cpp are compared, because a part of b.cpp may have been written before
  // the limit was hit.
  EXPECT_EQ(testing::ReadBytes(out).substr(0, 101), std::string(99, 'a') + "\r\n");
}

TEST(RunConcatTest, UnreadableInputEndsTheCommandAtThatFile) {
  testing::TempTree tree;
  tree.File("in/a.cpp", "a\n");
  tree.File("in/b.cpp", "b\n");
  testing::FaultyFileSystem fs(tree.Path("in/b.cpp"), 5);
  testing::RecordingSink sink;
  EXPECT_THROW(RunConcat(fs, sink, Options(tree.Path("in"), {"*.cpp"}), tree.Path("out.txt")),
               IoError);
  EXPECT_EQ(sink.rows.size(), 1u);
  EXPECT_EQ(testing::ReadBytes(tree.Path("out.txt")), "a\r\n");  // flushed on the way out
}

}  // namespace
}  // namespace tallisk

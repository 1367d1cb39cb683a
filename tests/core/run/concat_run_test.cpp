/*
 * Joins small trees in a temporary folder with RunConcat and checks the bytes of the output, what
 * the sink was told and which names are left behind. A test fills a TempTree, picks folder and
 * masks through Options and hands over a file system, plain or made to fail, with the sink and the
 * output path. Failures arrive as IoError, whose code is compared. The list of names shows whether
 * a temporary or a half-written output stayed.
 */
#include "core/run/concat_run.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <filesystem>

#include "core/run/concat_directory.h"
#include "platform/io_error.h"
#include "platform/posix_file_system.h"
#include "support/faulty_file_system.h"
#include "support/hooked_file_system.h"
#include "support/recording_sink.h"
#include "support/run_options.h"
#include "support/temp_tree.h"

namespace tallisk {
namespace {

using ::testing::ElementsAre;
using testing::kSep;
using testing::Options;

// The names in `folder`, sorted.
std::vector<std::string> Names(const std::string& folder) {
  std::vector<std::string> names;
  // The iterator also returns names that start with a dot, so a hidden leftover would show up; its
  // order is unspecified, hence the sort.
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

TEST(RunConcatTest, JoinsLinesWithCrLfFileAfterFile) {
  testing::TempTree tree;
  tree.File("src/a.cpp", "one\ntwo\nthree");  // last line without its end
  tree.File("src/b.cpp", "\t  indented\r\nlone\rcr\r\n");
  tree.File("src/empty.cpp");
  tree.File("src/x.h", "header\n");
  // The literal is split because the a of "after" is a hex digit and would become part of the
  // escape.
  tree.File("src/sub/c.cpp",
            "deep\n\x1a"
            "after\n");
  const std::string out = tree.Path("out/joined.txt");
  tree.Dir("out");

  PosixFileSystem fs;
  testing::RecordingSink sink;
  RunConcat(fs, sink, Options(tree.Path("src"), {"*.cpp", "*.h"}), out);

  // Each line gets CR LF, even the last one of a.cpp that had no end. The lone CR is dropped, the
  // text from Ctrl-Z on is cut, and the empty file adds nothing. The header comes last, after the
  // subfolder, because the whole tree is walked for one mask before the next.
  EXPECT_EQ(testing::ReadBytes(out),
            "one\r\ntwo\r\nthree\r\n\t  indented\r\nlonecr\r\ndeep\r\nheader\r\n");
  const std::string d = tree.Path("src/");
  // Each mask gives a header, an empty entry, its paths and a separator. The header puts the mask
  // straight after the folder as it was passed in.
  EXPECT_THAT(sink.log, ElementsAre("Suche " + tree.Path("src") + "*.cpp", "", d + "a.cpp",
                                    d + "b.cpp", d + "empty.cpp", d + "sub/c.cpp", kSep,
                                    "Suche " + tree.Path("src") + "*.h", "", d + "x.h", kSep));
  ASSERT_EQ(sink.rows.size(), 5u);
  EXPECT_EQ(sink.rows[2].path, d + "empty.cpp");
  EXPECT_EQ(sink.rows[2].lines, "");
  EXPECT_EQ(sink.rows[2].hits, "");
}

TEST(RunConcatTest, NoTypeTickedCreatesAnEmptyFile) {
  testing::TempTree tree;
  // Even with no mask to walk for, the old content must go, while the sink hears nothing, not even
  // a header.
  const std::string out = tree.File("out.txt", "old content");
  PosixFileSystem fs;
  testing::RecordingSink sink;
  RunConcat(fs, sink, Options(tree.Root(), {}), out);
  EXPECT_EQ(testing::ReadBytes(out), "");
  EXPECT_TRUE(sink.log.empty());
}

TEST(RunConcatTest, FileMatchingTwoMasksIsCopiedTwice) {
  testing::TempTree tree;
  tree.File("in/abc.cpp", "x\n");
  PosixFileSystem fs;
  testing::RecordingSink sink;
  RunConcat(fs, sink, Options(tree.Path("in"), {"*.cpp", "a*"}), tree.Path("out.txt"));
  EXPECT_EQ(testing::ReadBytes(tree.Path("out.txt")), "x\r\nx\r\n");
}

TEST(RunConcatTest, ReachingItsOwnOutputStopsWithSharingViolation) {
  testing::TempTree tree;
  tree.File("a.txt", "first\n");
  // Only the path is formed here. The name sorts between a.txt and c.txt, so the join has copied
  // one file when it meets its output and must not get to the other.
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
  // The output was never copied into itself, and a failed join leaves nothing behind.
  EXPECT_THAT(sink.log, ElementsAre("Suche " + tree.Root() + "*.txt", "", tree.Path("a.txt")));
  EXPECT_THAT(Names(tree.Root()), ElementsAre("a.txt", "c.txt"));
}

// An output in the walked folder that the walk passes over leaves no trace of its temporary
// either: the join goes through, with or without a file there before.
TEST(RunConcatTest, AnOutputTheWalkPassesOverIsNeverMetUnderItsTemporaryName) {
  struct Case {
    const char* what;
    const char* output;
    std::vector<std::string> types;
    std::vector<std::string> excludes;
    bool gitignore;
  };
  // In the first three rows the mask * alone would not keep the output out of the walk; in the
  // last one neither mask matches it.
  const Case cases[] = {
      {"excluded", "all.txt", {"*"}, {"all.txt"}, false},
      {"ignored by git", "all.txt", {"*"}, {}, true},
      {"a name of two characters", "al", {"*"}, {}, false},
      {"matched by no mask", "all.txt", {"*.cpp", "a*.cpp"}, {}, false},
  };
  for (const Case& c : cases) {
    for (const bool before : {false, true}) {
      SCOPED_TRACE(std::string(c.what) + (before ? ", there before" : ""));
      testing::TempTree tree;
      tree.File("a.cpp", "int a;\n");
      // The file ignores itself too, or the mask * would copy it into the join.
      if (c.gitignore) tree.File(".gitignore", "all.txt\n.gitignore\n");
      if (before) tree.File(c.output, "old\n");
      PosixFileSystem fs;
      testing::RecordingSink sink;
      RunOptions options = Options(tree.Root(), c.types);
      options.excludes = c.excludes;
      options.gitignore = c.gitignore;
      RunConcat(fs, sink, options, tree.Path(c.output));
      const std::string once = "int a;\r\n";
      // The row with two masks matches a.cpp by both, so its line is expected twice.
      EXPECT_EQ(testing::ReadBytes(tree.Path(c.output)), c.types.size() == 1 ? once : once + once);
      std::vector<std::string> names = {"a.cpp", c.output};
      // The expected names must be in sorted order like those from Names: the dot sorts before
      // letters, and a.cpp before al and all.txt.
      if (c.gitignore) names.insert(names.begin(), ".gitignore");
      EXPECT_EQ(Names(tree.Root()), names);
    }
  }
}

// Each way a join can fail, with the chosen output standing in the walked folder, matched by
// the mask or not, there before or not.
TEST(RunConcatTest, FailedJoinLeavesTheChosenFileAsItWas) {
  struct Case {
    const char* what;
    const char* output;
    const char* before;   // nullptr: no file there
    const char* failing;  // fails half-way; nullptr: none
    int code;
    std::size_t rowsBefore;
  };
  // In the rows with code 32 the mask *.txt matches the output b.txt itself. In the others out.log
  // is not matched, and the join fails inside c.txt. Either way a.txt is the one file reported
  // before.
  const Case cases[] = {
      {"the output itself", "b.txt", "old\n", nullptr, 32, 1},
      {"the output itself, new", "b.txt", nullptr, nullptr, 32, 1},
      {"a read error", "out.log", "old\n", "c.txt", 5, 1},
      {"a read error, new output", "out.log", nullptr, "c.txt", 5, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing::TempTree tree;
    tree.File("a.txt", "a\n");
    // Long enough to need more than one read, since the hook below fails only at an offset above
    // zero.
    tree.File("c.txt", std::string(100000, 'c') + "\n");
    tree.File("d.txt", "d\n");
    const std::string out = tree.Path(c.output);
    if (c.before) tree.File(c.output, c.before);
    // Taken after the optional old output is written and before the run, so the later comparison
    // catches both a leftover temporary and a new output that should not be there.
    std::vector<std::string> names = Names(tree.Root());

    testing::HookedFileSystem fs;
    const std::string failing = c.failing ? tree.Path(c.failing) : "";
    // The hook holds the path by reference, so the string must live until the run is over.
    fs.beforeRead = [&failing](const std::string& path, std::int64_t offset) {
      if (path == failing && offset > 0) throw IoError::FromErrno(EIO);
    };
    testing::RecordingSink sink;
    try {
      RunConcat(fs, sink, Options(tree.Root(), {"*.txt"}), out);
      // Unlike FAIL, this does not return, so the checks below and the remaining cases still run.
      ADD_FAILURE() << "no error";
    } catch (const IoError& e) {
      EXPECT_EQ(e.code(), c.code);
    }
    EXPECT_EQ(sink.rows.size(), c.rowsBefore);
    EXPECT_EQ(Names(tree.Root()), names);
    if (c.before) {
      EXPECT_EQ(testing::ReadBytes(out), c.before);
    }
  }
}

TEST(RunConcatTest, SuccessfulJoinReplacesTheFileKeepingItsPermissions) {
  testing::TempTree tree;
  tree.File("in/a.cpp", "a\n");
  const std::string out = tree.File("out.txt", "old content\n");
  ASSERT_EQ(chmod(out.c_str(), 0640), 0);
  const std::string link = tree.Path("link.txt");
  ASSERT_EQ(symlink(out.c_str(), link.c_str()), 0);
  PosixFileSystem fs;
  testing::RecordingSink sink;
  // The output is named through the link, so that replacing the link itself instead of its target
  // would be noticed.
  RunConcat(fs, sink, Options(tree.Path("in"), {"*.cpp"}), link);
  EXPECT_EQ(testing::ReadBytes(out), "a\r\n");
  struct stat st;
  // lstat does not follow links, which lets the second call tell whether link.txt is still one.
  ASSERT_EQ(lstat(out.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0640u);
  ASSERT_EQ(lstat(link.c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));  // written through to where it leads
  EXPECT_THAT(Names(tree.Root()), ElementsAre("in", "link.txt", "out.txt"));
}

TEST(RunConcatTest, GoingOnPastAFileThatFailsHalfWayLeavesOutAllOfIt) {
  testing::TempTree tree;
  tree.File("in/a.cpp", "first\n");
  // The first read succeeds and a later one fails, so part of this file has been read by then;
  // none of it may show in the output, and the sink gets no row for it.
  tree.File("in/b.cpp", std::string(100000, 'b') + "\nlast");
  tree.File("in/c.cpp", "next\n");
  const std::string out = tree.Path("out.txt");
  testing::HookedFileSystem fs;
  const std::string failing = tree.Path("in/b.cpp");
  fs.beforeRead = [&failing](const std::string& path, std::int64_t offset) {
    if (path == failing && offset > 0) throw IoError::FromErrno(EIO);
  };
  testing::RecordingSink sink;
  RunOptions options = Options(tree.Path("in"), {"*.cpp"});
  options.keepGoing = true;
  RunConcat(fs, sink, options, out);
  EXPECT_EQ(testing::ReadBytes(out), "first\r\nnext\r\n");
  EXPECT_EQ(sink.Paths(), (std::vector<std::string>{tree.Path("in/a.cpp"), tree.Path("in/c.cpp")}));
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
    // ENOENT, as the folder "missing" does not exist. The empty log shows that the output is
    // opened before the walk reports anything.
    EXPECT_EQ(e.code(), 2);
  }
  EXPECT_TRUE(sink.log.empty());
}

TEST(RunConcatTest, FullDiskReportsNotEnoughSpace) {
  testing::TempTree tree;
  tree.File("a.cpp", std::string(200000, 'x') + "\n");
  PosixFileSystem fs;
  testing::RecordingSink sink;
  try {
    // On Linux each write to this device fails with ENOSPC, which the error reports as code 101
    // and not as the errno value.
    RunConcat(fs, sink, Options(tree.Root(), {"*.cpp"}), "/dev/full");
    FAIL() << "no error";
  } catch (const IoError& e) {
    EXPECT_EQ(e.code(), 101);
    EXPECT_STREQ(e.what(), "Zu wenig Speicherplatz");
  }
}

TEST(RunConcatTest, DiskThatFillsUpEndsTheJoinAtTheFileThatDidNotFit) {
  testing::TempTree tree;
  // Each of the two long files becomes 99 + 2 = 101 bytes with CR LF. Under the limit of 150 the
  // first fits and the second, ending at 202, does not.
  tree.File("in/a.cpp", std::string(99, 'a') + "\n");
  tree.File("in/b.cpp", std::string(99, 'b') + "\n");
  tree.File("in/c.cpp", "c\n");
  const std::string out = tree.File("out.txt", "old\n");
  // A file size limit stands in for a full disk: writes past it fail with EFBIG.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The default action of this signal would kill the child before write could return EFBIG.
    signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{150, 150};
    // The limit holds for the whole process and, once the hard value is lowered, an ordinary
    // process cannot raise it again; that is why the join runs in a child.
    setrlimit(RLIMIT_FSIZE, &limit);
    PosixFileSystem fs;
    testing::RecordingSink sink;
    try {
      RunConcat(fs, sink, Options(tree.Path("in"), {"*.cpp"}), out);
    } catch (const IoError& e) {
      // The error must come up while b.cpp is being joined, with a.cpp already reported, and must
      // name the output and not the input.
      const bool atB = e.code() == EFBIG && e.path() == out && sink.rows.size() == 1 &&
                       sink.rows[0].path == tree.Path("in/a.cpp");
      // The verdict travels as the exit status, since a failed check in the child would not reach
      // the parent. _exit also skips destructors and exit handlers, so the child does not unwind
      // the test or run the ones after it.
      _exit(atB ? 0 : 2);
    }
    _exit(1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: no error; 2: the error came elsewhere";
  EXPECT_EQ(testing::ReadBytes(out), "old\n");
  EXPECT_THAT(Names(tree.Root()), ElementsAre("in", "out.txt"));  // nothing cut is left behind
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
  // There was no output before, so none may remain, although a.cpp had already been joined.
  EXPECT_THAT(Names(tree.Root()), ElementsAre("in"));
}

}  // namespace
}  // namespace tallisk

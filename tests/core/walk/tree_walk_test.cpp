// The run's one walk: what it admits, how often it lists, how deep it goes, what it does with
// directories that fail, and that the number of threads never changes the report.
#include "core/walk/tree_walk.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <random>
#include <utility>

#include "core/run/concat_run.h"
#include "core/run/count_run.h"
#include "core/text/report_text.h"
#include "platform/io_error.h"
#include "platform/posix_file_system.h"
#include "platform/unique_fd.h"
#include "support/awkward_tree.h"
#include "support/faulty_file_system.h"
#include "support/hooked_file_system.h"
#include "support/recording_sink.h"
#include "support/run_options.h"
#include "support/run_outcome.h"
#include "support/temp_tree.h"

namespace tallisk {
namespace {

using ::testing::ElementsAre;
using testing::Options;

TEST(TreeWalkTest, AdmitsFilesAndLinksToFilesButEntersNoLinkedDirectory) {
  const testing::AwkwardTree& tree = testing::SharedAwkwardTree();
  PosixFileSystem fs;
  testing::RecordingSink sink;
  RunCount(fs, sink, Options(tree.Root(), {"*.cpp"}));
  const std::string dir = tree.Root() + "/";
  // Files by name, A to Z in any case (the same letters by their bytes), then subfolders.
  EXPECT_THAT(sink.Paths(),
              ElementsAre(dir + ".hidden.cpp", dir + "A.cpp", dir + "a.CPP", dir + "b.cpp",
                          dir + "empty.cpp", dir + "link.cpp", dir + "mit blank.cpp",
                          dir + "_x.cpp", dir + "sub/c.cpp", dir + "sub/deep/e.cpp"));
  EXPECT_EQ(sink.rows[5].size, " 5.00 Byte");  // the size of the file the link leads to
}

TEST(TreeWalkTest, ExcludedNamesAreNeitherCountedNorEntered) {
  testing::TempTree tree;
  tree.Build({}, {"a.cpp", "gen.pb.cpp", "build/b.cpp", "src/c.cpp", "src/node_modules/d.cpp",
                  "src/Build/e.cpp"});
  RunOptions options = Options(tree.Root(), {"*.cpp"});
  options.excludes = {"*.PB.*", "build", "node_modules"};
  PosixFileSystem fs;
  testing::RecordingSink sink;
  RunCount(fs, sink, options);
  EXPECT_THAT(sink.Paths(), ElementsAre(tree.Path("a.cpp"), tree.Path("src/c.cpp")));
}

// A pattern with a "/" is matched against the path below the walked directory.
TEST(TreeWalkTest, ExcludedPathsAreMatchedBelowTheWalkedDirectory) {
  testing::TempTree tree;
  tree.Build({},
             {"a.cpp", "sub/b.cpp", "sub/deep/c.cpp", "src/gen/d.cpp", "src/e.cpp",
              "third_party/f.cpp", "x/generated/g.cpp", "x/y/generated/h.cpp", "generated/i.cpp"});
  struct Case {
    std::vector<std::string> excludes;
    std::vector<std::string> left;
  };
  const std::vector<std::string> all = {
      "a.cpp",          "generated/i.cpp",   "src/e.cpp",         "src/gen/d.cpp",      "sub/b.cpp",
      "sub/deep/c.cpp", "third_party/f.cpp", "x/generated/g.cpp", "x/y/generated/h.cpp"};
  auto without = [&all](std::vector<std::string> gone) {
    std::vector<std::string> left;
    for (const std::string& path : all) {
      if (std::find(gone.begin(), gone.end(), path) == gone.end()) left.push_back(path);
    }
    return left;
  };
  for (const Case& c : {
           Case{{"sub/*"}, without({"sub/b.cpp", "sub/deep/c.cpp"})},
           Case{{"SUB/*.cpp"}, without({"sub/b.cpp"})},
           Case{{"src/gen/*"}, without({"src/gen/d.cpp"})},
           Case{{"src/gen"}, without({"src/gen/d.cpp"})},
           Case{{"/src/gen/"}, without({"src/gen/d.cpp"})},
           Case{{"third_party"}, without({"third_party/f.cpp"})},
           Case{{"**/generated/*"},
                without({"generated/i.cpp", "x/generated/g.cpp", "x/y/generated/h.cpp"})},
           Case{{"x/**/*.cpp"}, without({"x/generated/g.cpp", "x/y/generated/h.cpp"})},
           Case{{"sub/**"}, without({"sub/b.cpp", "sub/deep/c.cpp"})},
           Case{{"*/b.cpp"}, without({"sub/b.cpp"})},
           Case{{"b.cpp/"}, all},  // a folder only
           Case{{"deep/c.cpp"}, all},
       }) {
    SCOPED_TRACE(c.excludes[0]);
    RunOptions options = Options(tree.Root(), {"*.cpp"});
    options.excludes = c.excludes;
    PosixFileSystem fs;
    testing::RecordingSink sink;
    RunCount(fs, sink, options);
    std::vector<std::string> expected;
    for (const std::string& path : c.left) expected.push_back(tree.Path(path));
    EXPECT_EQ(sink.Paths(), expected);
  }
}

TEST(TreeWalkTest, EachDirectoryIsListedAndEachFileReadOncePerRunForAllTypes) {
  testing::TempTree tree;
  for (const char* file : {"a.cpp", "a.h", "x/b.cpp", "x/y/c.h", "z/d.hpp"}) {
    tree.File(file, "one line\n");
  }
  testing::HookedFileSystem fs;
  testing::RecordingSink sink;
  RunOptions options = Options(tree.Root(), {"*.cpp", "*.h", "*.hpp", "*.c", "*.*"});
  // On one thread: each thread that counts opens the folders it counts in itself.
  options.jobs = 1;
  const CountSummary summary = RunCount(fs, sink, options);
  EXPECT_EQ(fs.listings, 4);
  EXPECT_EQ(fs.directoriesOpened, 4);
  EXPECT_EQ(fs.opened, 5);
  EXPECT_EQ(summary.totals.Files, 10);
  EXPECT_EQ(summary.totals.Lines, 10);  // each file's numbers, counted once, reported twice
  // Every type still reports in walk order, each under its own header.
  EXPECT_THAT(sink.Paths(), ElementsAre(tree.Path("a.cpp"), tree.Path("x/b.cpp"), tree.Path("a.h"),
                                        tree.Path("x/y/c.h"), tree.Path("z/d.hpp"),
                                        tree.Path("a.cpp"), tree.Path("a.h"), tree.Path("x/b.cpp"),
                                        tree.Path("x/y/c.h"), tree.Path("z/d.hpp")));
}

TEST(TreeWalkTest, TreeDeeperThanThePathLimitIsWalkedWhole) {
  testing::TempTree tree;
  const std::string name(200, 'd');
  std::string path = tree.Root();
  std::vector<UniqueFd> chain;  // every folder on the way down, to come back up without paths
  chain.emplace_back(open(tree.Root().c_str(), O_RDONLY | O_DIRECTORY));
  for (int depth = 0; depth < 30; ++depth) {  // 6,000 bytes, beyond PATH_MAX
    ASSERT_EQ(mkdirat(chain.back().get(), name.c_str(), 0700), 0);
    chain.emplace_back(openat(chain.back().get(), name.c_str(), O_RDONLY | O_DIRECTORY));
    ASSERT_TRUE(chain.back());
    path += "/" + name;
  }
  {
    const UniqueFd file(openat(chain.back().get(), "deep.cpp", O_WRONLY | O_CREAT, 0600));
    ASSERT_EQ(write(file.get(), "x\ny\n", 4), 4);
  }

  PosixFileSystem fs;
  testing::RecordingSink sink;
  const CountSummary summary = RunCount(fs, sink, Options(tree.Root(), {"*.cpp"}));
  EXPECT_EQ(summary.totals.Lines, 2);
  EXPECT_THAT(sink.Paths(), ElementsAre(path + "/deep.cpp"));

  // The temporary tree cannot remove what lies beyond the limit by path.
  EXPECT_EQ(unlinkat(chain.back().get(), "deep.cpp", 0), 0);
  for (std::size_t i = chain.size() - 1; i > 0; --i) {
    EXPECT_EQ(unlinkat(chain[i - 1].get(), name.c_str(), AT_REMOVEDIR), 0);
  }
}

TEST(TreeWalkTest, FileThatTurnsIntoALinkLoopCountsAsEmpty) {
  testing::TempTree tree;
  tree.File("a.cpp", "one\ntwo\n");
  tree.File("b.cpp", "x\n");
  testing::HookedFileSystem fs;
  fs.beforeOpen = [&tree](const std::string& path) {
    if (path != tree.Path("a.cpp")) return;
    unlink(path.c_str());
    ASSERT_EQ(symlink("a.cpp", path.c_str()), 0);
  };
  testing::RecordingSink sink;
  const CountSummary summary = RunCount(fs, sink, Options(tree.Root(), {"*.cpp"}));
  EXPECT_EQ(summary.totals.Files, 2);
  EXPECT_EQ(sink.log[2], tree.Path("a.cpp") + " (0 Zeilen,  0.00 Byte, 0 Zeichen)");
}

TEST(TreeWalkTest, FileReadAheadForALaterTypeFailsInThatTypesTurn) {
  testing::TempTree tree;
  tree.Build({}, {"a.cpp", "b.h", "c.cpp"});
  testing::FaultyFileSystem fs(tree.Path("b.h"), 5);
  for (unsigned jobs : {1u, 2u}) {
    SCOPED_TRACE(jobs);
    RunOptions options = Options(tree.Root(), {"*.cpp", "*.h"});
    options.jobs = jobs;
    testing::RecordingSink sink;
    try {
      RunCount(fs, sink, options);
      ADD_FAILURE() << "no error";
    } catch (const IoError& error) {
      EXPECT_EQ(error.path(), tree.Path("b.h"));
    }
    EXPECT_THAT(sink.Paths(), ElementsAre(tree.Path("a.cpp"), tree.Path("c.cpp")));
    ASSERT_GE(sink.log.size(), 2u);  // its type's header and empty line came first
    EXPECT_EQ(sink.log[sink.log.size() - 2], HeaderEntry(tree.Root(), "*.h"));
  }
}

// What a walk hands its visitor, a line per call, and the paths of each type's files.
class CallLog final : public WalkVisitor {
 public:
  bool CountsAhead() const override { return true; }
  void File(const std::shared_ptr<Directory>& directory, const std::string& /*name*/,
            std::string path, std::optional<AheadPlace> keep, bool repeated) override {
    calls.push_back(path + (keep ? " counted, kept" : " counted") + (directory ? "" : ", gone") +
                    (repeated ? ", again" : ""));
    paths.push_back(path);
    if (repeated) again.push_back(path);
  }
  void FileForLater(const std::shared_ptr<Directory>& /*directory*/, const std::string& name,
                    AheadPlace /*keep*/) override {
    calls.push_back(name + " counted ahead");
  }
  void CountedFile(std::string path, AheadPlace /*place*/, bool repeated) override {
    calls.push_back(path + " taken" + (repeated ? ", again" : ""));
    paths.push_back(path);
    if (repeated) again.push_back(path);
    ++taken;
  }
  void DirectoryFailed(IoError error) override { calls.push_back("failed " + error.path()); }
  void RulePassedOver(IoError error) override { calls.push_back("passed over " + error.path()); }
  std::vector<std::string> calls, paths;
  std::vector<std::string> again;  // the files an earlier type admitted too
  int taken = 0;
};

// The first walk keeps what later types need up to a limit; past it, later types list the
// folders again and count their files in their own turn, and still visit the same files.
TEST(TreeWalkTest, WhatLaterTypesNeedIsKeptUpToALimitAndListedAgainPastIt) {
  testing::TempTree tree;
  tree.Build({}, {"a.cpp", "a.h", "b.h", "c.cpp", "sub/d.h", "sub/e.cpp", "sub/f.h", "sub/g.h",
                  "sub/x.h", "sub/z/h.h"});
  ASSERT_EQ(symlink("f.h", tree.Path("sub/link.h").c_str()), 0);
  RunOptions options = Options(tree.Root(), {"*.cpp", "*.h", "*.*"});
  options.excludes = {"sub/x*"};
  auto walk = [&](std::size_t limit, testing::HookedFileSystem& fs) {
    TreeWalk walk(fs, options, limit);
    CallLog log;
    for (std::size_t type = 0; type < options.fileTypes.size(); ++type) {
      walk.Walk(type, log);
      log.paths.push_back("--");
    }
    return log;
  };
  testing::HookedFileSystem unlimitedFs;
  const CallLog unlimited = walk(TreeWalk::kKeepLimit, unlimitedFs);
  EXPECT_EQ(unlimitedFs.listings, 3);
  // The files a later type admits, in walk order: each .h file twice, for "*.h" and "*.*".
  const std::vector<std::string> later = {"a.cpp",      "a.h",       "b.h",     "c.cpp",
                                          "sub/d.h",    "sub/e.cpp", "sub/f.h", "sub/g.h",
                                          "sub/link.h", "sub/z/h.h"};
  // "*.*" admits every file that "*.cpp" or "*.h" admitted before it; "*.h" none of "*.cpp".
  std::vector<std::string> again;
  for (const std::string& file : later) again.push_back(tree.Path(file));
  EXPECT_EQ(unlimited.again, again);
  for (std::size_t limit = 0; limit <= later.size(); ++limit) {
    SCOPED_TRACE(limit);
    testing::HookedFileSystem fs;
    const CallLog limited = walk(limit, fs);
    EXPECT_EQ(limited.paths, unlimited.paths);
    EXPECT_EQ(limited.again, again);
    int taken = 0;
    for (std::size_t i = 0; i < limit; ++i) taken += later[i].ends_with(".h") ? 2 : 1;
    EXPECT_EQ(limited.taken, taken);
    if (limit == 0) {
      EXPECT_EQ(fs.listings, 3 * 3);  // every later type lists every folder again
    }
    if (limit == later.size()) {
      EXPECT_EQ(limited.calls, unlimited.calls);
    }
  }
}

// What becomes of a directory that fails to open or to be listed with `err`: nothing at all,
// or the error.
struct DirectoryFault {
  const char* name;
  int err;
  std::optional<int> code;   // the code that ends the run; none when passed over silently
  bool listingOnly = false;  // opening reports this as a directory that is not there
};

class DirectoryFaultTest : public ::testing::TestWithParam<DirectoryFault> {};

TEST_P(DirectoryFaultTest, OnlyDeniedDirectoriesArePassedOverSilently) {
  testing::TempTree tree;
  tree.Build({}, {"a.cpp", "sub/b.cpp", "z/c.cpp"});
  const int err = GetParam().err;
  for (const auto& [join, listing] :
       {std::pair{false, false}, {true, false}, {false, true}, {true, true}}) {
    if (GetParam().listingOnly && !listing) continue;
    SCOPED_TRACE(std::string(join ? "join" : "count") + (listing ? ", listing" : ", opening"));
    testing::HookedFileSystem fs;
    auto fail = [&tree, err](const std::string& path) {
      if (path == tree.Path("sub/")) throw IoError::FromErrno(err);
    };
    (listing ? fs.beforeList : fs.beforeOpenDirectory) = fail;
    testing::RecordingSink sink;
    const RunOptions options = Options(tree.Root(), {"*.cpp"});
    auto run = [&] {
      if (join) {
        RunConcat(fs, sink, options, tree.Path("out.txt"));
      } else {
        RunCount(fs, sink, options);
      }
    };
    if (!GetParam().code) {
      run();
      EXPECT_THAT(sink.Paths(), ElementsAre(tree.Path("a.cpp"), tree.Path("z/c.cpp")));
      continue;
    }
    try {
      run();
      ADD_FAILURE() << "no error";
    } catch (const IoError& error) {
      EXPECT_EQ(error.code(), *GetParam().code);
      EXPECT_EQ(error.path(), tree.Path("sub/"));
    }
    EXPECT_THAT(sink.Paths(), ElementsAre(tree.Path("a.cpp")));  // nothing after the failure
  }
}

const DirectoryFault kDirectoryFaults[] = {
    {"AccessDenied", EACCES, std::nullopt}, {"NotPermitted", EPERM, std::nullopt},
    {"Gone", ENOENT, std::nullopt, true},   {"NoDirectory", ENOTDIR, std::nullopt, true},
    {"TooManyOpenFiles", EMFILE, 4},        {"InputOutputError", EIO, EIO},
    {"OutOfMemory", ENOMEM, ENOMEM},
};
INSTANTIATE_TEST_SUITE_P(Faults, DirectoryFaultTest, ::testing::ValuesIn(kDirectoryFaults),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TreeWalkTest, KeepGoingReportsUnreadableFilesAndDirectoriesAndCountsTheRest) {
  testing::TempTree tree;
  tree.Build({}, {"a.cpp", "b.cpp", "sub/c.cpp", "z/d.cpp"});
  testing::FaultyFileSystem fs(tree.Path("b.cpp"), 5);
  fs.beforeOpenDirectory = [&tree](const std::string& path) {
    if (path == tree.Path("sub/")) throw IoError::FromErrno(EACCES);
  };
  class FailureSink final : public ReportSink {
   public:
    void AddLogEntry(std::string_view) override {}
    void AddFile(const FileReport& file) override { paths.emplace_back(file.path); }
    void AddFailure(const IoError& error) override { failed.push_back(error.path()); }
    std::vector<std::string> paths, failed;
  } sink;
  RunOptions options = Options(tree.Root(), {"*.cpp", "*.*"});
  options.keepGoing = true;
  RunCount(fs, sink, options);
  EXPECT_THAT(sink.paths, ElementsAre(tree.Path("a.cpp"), tree.Path("z/d.cpp"), tree.Path("a.cpp"),
                                      tree.Path("z/d.cpp")));
  // A file that fails is read once and reported once, as a directory is.
  EXPECT_THAT(sink.failed, ElementsAre(tree.Path("b.cpp"), tree.Path("sub/")));
}

// Paths of the rows of a count (one type or two, any number of threads) and of a join.
std::vector<std::string> WalkedPaths(const std::string& root, const std::string& out) {
  std::vector<std::string> paths;
  PosixFileSystem fs;
  for (const unsigned jobs : {1u, 4u}) {
    testing::RecordingSink sink;
    RunOptions options = Options(root, {"*.cpp", "*.h"});
    options.jobs = jobs;
    RunCount(fs, sink, options);
    for (const std::string& path : sink.Paths()) paths.push_back(path);
  }
  testing::RecordingSink sink;
  RunConcat(fs, sink, Options(root, {"*.h"}), out);
  for (const std::string& path : sink.Paths()) paths.push_back(path);
  return paths;
}

TEST(TreeWalkTest, TreeDeeperThanTheDescriptorLimitIsWalkedWhole) {
  testing::TempTree tree;
  std::string relative = "in";
  for (int depth = 1; depth <= 150; ++depth) {
    relative += "/d";
    if (depth % 30 == 0) tree.File(relative + "/f.cpp", "x\n");
    if (depth == 100) tree.File(relative + "/e/side.h", "y\n");  // a branch deep down
  }
  tree.File(relative + "/last.h", "z\n");
  tree.File("in/top.cpp", "t\n");
  const std::vector<std::string> expected = WalkedPaths(tree.Path("in"), tree.Path("out.txt"));
  ASSERT_EQ(expected.size(), 2 * 8 + 2u);

  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const rlimit limit{64, 64};
    setrlimit(RLIMIT_NOFILE, &limit);
    try {
      _exit(WalkedPaths(tree.Path("in"), tree.Path("out.txt")) == expected ? 0 : 1);
    } catch (const IoError& error) {
      _exit(error.code() == 4 ? 3 : 2);
    }
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: other rows; 2: an error; 3: out of descriptors";
}

// A tree of a few hundred files of random lines in random folders.
void RandomTree(const testing::TempTree& tree, std::mt19937& random) {
  for (int i = 0; i < 400; ++i) {
    std::string path = "d" + std::to_string(random() % 7) + "/";
    if (random() % 2) path += "e" + std::to_string(random() % 5) + "/";
    path += "f" + std::to_string(i) + (random() % 3 ? ".cpp" : ".h");
    std::string content;
    for (std::size_t line = random() % 200; line > 0; --line) {
      content += std::string(random() % 8, ' ') + (random() % 4 ? "class x; // y" : "{") +
                 (random() % 5 ? "\n" : "\r\n");
    }
    tree.File(path, content);
  }
}

TEST(TreeWalkTest, EveryNumberOfThreadsReportsTheSameAndFailsAtTheSamePoint) {
  testing::TempTree tree;
  std::mt19937 random(7);
  RandomTree(tree, random);
  RunOptions options = Options(tree.Root() + "/", {"*.cpp", "*.h", "f1*"});
  options.searchEnabled = true;
  options.searchText = "CLASS";
  options.count.commentKinds[kLineComment] = true;

  PosixFileSystem fs;
  const testing::RunOutcome expected = testing::CountWithJobs(fs, options, 1);
  ASSERT_GT(expected.rows.size(), 400u);
  ASSERT_EQ(expected.error, "");
  const std::string failing = expected.rows[expected.rows.size() / 2].substr(
      0, expected.rows[expected.rows.size() / 2].find('|'));
  testing::FaultyFileSystem faulty(failing, 5);
  const testing::RunOutcome expectedFailure = testing::CountWithJobs(faulty, options, 1);
  ASSERT_EQ(expectedFailure.error, "5 " + failing);

  for (unsigned jobs : {0u, 2u, 3u, 4u}) {
    SCOPED_TRACE(jobs);
    EXPECT_EQ(testing::CountWithJobs(fs, options, jobs), expected);
    EXPECT_EQ(testing::CountWithJobs(faulty, options, jobs), expectedFailure);
  }
}

}  // namespace
}  // namespace tallisk

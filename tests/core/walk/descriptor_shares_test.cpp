// Under a low descriptor limit a count of any tree still counts every file, at any number of
// threads; under the usual limit the shares are what a run always had.
#include "core/walk/descriptor_shares.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "core/run/concat_run.h"
#include "core/run/count_run.h"
#include "platform/io_error.h"
#include "platform/posix_file_system.h"
#include "support/recording_sink.h"
#include "support/run_options.h"
#include "support/temp_tree.h"

namespace tallisk {
namespace {

TEST(DescriptorSharesTest, TheUsualLimitLeavesEverythingAsAsked) {
  for (const unsigned threads : {1u, 8u, 15u}) {
    const std::size_t pending = 64 + 16 * std::size_t{threads};
    const DescriptorShares shares = ShareDescriptors(1024, threads, pending);
    EXPECT_EQ(shares.openLevels, 16u);
    EXPECT_EQ(shares.pending, pending);
    EXPECT_EQ(shares.threads, threads);
    EXPECT_EQ(shares.batch, 16u);
  }
}

// What the shares may hold at once stays within the limit, the reserve left aside.
TEST(DescriptorSharesTest, ALowLimitIsNeverOverrun) {
  for (const std::size_t limit : {16u, 32u, 64u, 100u, 256u}) {
    for (const unsigned threads : {1u, 2u, 8u, 15u, 1024u}) {
      SCOPED_TRACE(std::to_string(limit) + " descriptors, " + std::to_string(threads));
      const DescriptorShares s = ShareDescriptors(limit, threads, 64 + 16 * std::size_t{threads});
      EXPECT_GE(s.threads, 1u);
      EXPECT_GE(s.batch, 1u);
      EXPECT_GE(s.openLevels, 2u);
      const std::size_t held = s.openLevels + 2 + s.pending + s.threads * (2 * s.batch + 1);
      if (limit >= 32) {
        EXPECT_LE(held + 12, limit);
      }
    }
  }
}

// The rows of a count of `root` for two types on `jobs` threads, then of a join.
std::vector<std::string> Rows(const std::string& root, const std::string& out, unsigned jobs) {
  PosixFileSystem fs;
  testing::RecordingSink sink;
  RunOptions options = testing::Options(root, {"*.cpp", "*.h"});
  options.jobs = jobs;
  RunCount(fs, sink, options);
  std::vector<std::string> rows;
  for (const auto& row : sink.rows) rows.push_back(row.path + " " + row.lines);
  testing::RecordingSink joined;
  RunConcat(fs, joined, testing::Options(root, {"*.h"}), out);
  for (const std::string& path : joined.Paths()) rows.push_back(path);
  return rows;
}

// A folder 120 deep with files at every level; one folder of many files, some of them bigger
// than a batch reads at once; and one 60 deep whose every level has folders after the one
// that goes on down, waiting while the walk is below.
void BuildTrees(const testing::TempTree& tree) {
  std::string deep = "deep";
  for (int depth = 1; depth <= 120; ++depth) {
    deep += "/d";
    tree.File(deep + "/f.cpp", "x\n");
    if (depth % 3 == 0) tree.File(deep + "/g.h", "y\nz\n");
  }
  for (int i = 0; i < 600; ++i) {
    const std::string name = "many/f" + std::to_string(i);
    tree.File(name + (i % 2 ? ".cpp" : ".h"), i % 50 ? "a\n" : std::string(200000, 'b') + "\n");
  }
  std::string bushy = "bushy";
  for (int depth = 1; depth <= 60; ++depth) {
    for (const char* side : {"/x", "/y"}) tree.File(bushy + side + "/s.cpp", "s\n");
    bushy += "/d";
  }
  tree.File(bushy + "/last.h", "z\n");
}

TEST(DescriptorSharesTest, AnyTreeIsCountedWholeUnderALowLimit) {
  testing::TempTree tree;
  BuildTrees(tree);
  for (const char* folder : {"deep", "many", "bushy"}) {
    const std::vector<std::string> expected = Rows(tree.Path(folder), tree.Path("out.txt"), 1);
    ASSERT_GT(expected.size(), 100u);
    for (const rlim_t descriptors : {32, 64}) {
      for (const unsigned jobs : {1u, 8u}) {
        SCOPED_TRACE(std::string(folder) + " under " + std::to_string(descriptors) +
                     " descriptors, -j " + std::to_string(jobs));
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
          const rlimit limit{descriptors, descriptors};
          setrlimit(RLIMIT_NOFILE, &limit);
          try {
            _exit(Rows(tree.Path(folder), tree.Path("out.txt"), jobs) == expected ? 0 : 1);
          } catch (const IoError& error) {
            _exit(error.code() == 4 ? 3 : 2);
          } catch (...) {
            _exit(4);
          }
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0)
            << "1: other rows; 2: an error; 3: out of descriptors; 4: something else";
      }
    }
  }
}

}  // namespace
}  // namespace tallisk

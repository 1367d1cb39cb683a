// Folders listed on several threads are reported in walk order whatever order their listings
// finish in: a folder held back until later ones are listed and counted still comes first,
// with its files, the numbers later types take from it, and an error where its file lies.
#include "core/run/folder_pool.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/run/count_run.h"
#include "platform/io_error.h"
#include "platform/posix_file_system.h"
#include "support/hooked_file_system.h"
#include "support/run_options.h"
#include "support/run_outcome.h"
#include "support/signal.h"
#include "support/temp_tree.h"

namespace tallisk {
namespace {

using testing::Signal;

// Folders a to e, each with .cpp and .h files of their own numbers of lines, and folders
// below a and c.
void Tree(const testing::TempTree& tree) {
  int lines = 1;
  for (const char* folder : {"a/", "a/x/", "a/x/y/", "a/z/", "b/", "c/", "c/w/", "d/", "e/"}) {
    for (int i = 0; i < 20; ++i) {
      const std::string name = folder + std::string("f") + std::to_string(i);
      tree.File(name + ".cpp", std::string(static_cast<std::size_t>(lines++ % 7), '\n'));
      if (i % 3 == 0) tree.File(name + ".h", std::string(static_cast<std::size_t>(i), '\n'));
    }
  }
  tree.File("top.cpp", "t\n");
}

struct HeldCase {
  const char* name;
  std::vector<std::string> types;
  const char* held;     // whose listing waits...
  const char* later;    // ...until this one, later in walk order, is listed
  const char* failing;  // a file whose open fails, or nullptr
};

const HeldCase kHeldCases[] = {
    {"FirstFolder", {"*.cpp"}, "a/", "e/", nullptr},
    {"DeepFolder", {"*.cpp"}, "a/x/y/", "c/w/", nullptr},
    {"SeveralTypes", {"*.cpp", "*.h"}, "a/", "d/", nullptr},
    {"SeveralTypesDeep", {"*.h", "*.cpp"}, "a/x/", "c/", nullptr},
    // The run ends at the failing file, which lies after the held folder.
    {"ErrorAfterTheHeldFolder", {"*.cpp", "*.h"}, "a/", "c/w/", "c/w/f3.cpp"},
};

class FolderPoolTest : public ::testing::TestWithParam<HeldCase> {};

TEST_P(FolderPoolTest, FoldersListedOutOfOrderAreReportedInWalkOrder) {
  const HeldCase& c = GetParam();
  testing::TempTree tree;
  Tree(tree);
  const RunOptions options = testing::Options(tree.Root() + "/", c.types);
  const std::string failing = c.failing ? tree.Path(c.failing) : std::string();
  const auto fail = [&failing](const std::string& path) {
    if (path == failing) throw IoError(5);
  };

  testing::HookedFileSystem plain;
  plain.beforeOpen = fail;
  const testing::RunOutcome expected = testing::CountWithJobs(plain, options, 1);
  ASSERT_GT(expected.rows.size(), 20u);
  EXPECT_EQ(expected.error, failing.empty() ? "" : "5 " + failing);

  for (const unsigned jobs : {3u, 4u}) {
    SCOPED_TRACE(jobs);
    Signal laterListed;
    bool inTime = true;
    testing::HookedFileSystem fs;
    fs.beforeOpen = fail;
    fs.beforeList = [&](const std::string& path) {
      if (path == tree.Path(c.held)) inTime = laterListed.Wait();
      if (path == tree.Path(c.later)) laterListed.Give();
    };
    EXPECT_EQ(testing::CountWithJobs(fs, options, jobs), expected);
    EXPECT_TRUE(inTime) << "the held folder was not listed after " << c.later;
  }
}

INSTANTIATE_TEST_SUITE_P(Held, FolderPoolTest, ::testing::ValuesIn(kHeldCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A walk the pool does not take (git's rules, two threads or one) is left to the walk on the
// calling thread.
TEST(FolderPoolTakesTest, GitsRulesAndFewThreadsStayWithTheOneWalk) {
  RunOptions options = testing::Options("/", {"*.cpp", "*.h"});
  options.jobs = 3;
  EXPECT_TRUE(FolderPool::Takes(options));
  options.gitignore = true;
  EXPECT_FALSE(FolderPool::Takes(options));
  options.gitignore = false;
  options.jobs = 2;
  EXPECT_FALSE(FolderPool::Takes(options));
}

}  // namespace
}  // namespace tallisk

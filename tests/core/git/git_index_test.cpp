#include "core/git/git_index.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "support/command_output.h"
#include "support/temp_tree.h"

namespace tallisk {
namespace {

using testing::CommandOutput;

struct IndexCase {
  const char* name;
  const char* init;   // how the repository is made
  const char* index;  // how its index is then written
  std::size_t hashSize;
};

class GitIndexTest : public ::testing::TestWithParam<IndexCase> {};

// The paths read from an index git wrote are those `git ls-files` lists; an index cut short
// anywhere gives them all or nothing, never a wrong path.
TEST_P(GitIndexTest, ReadsWhatGitWrote) {
  if (!testing::HaveGit()) GTEST_SKIP() << "no git";
  testing::TempTree tree;
  const std::string repo = tree.Dir("repo");
  for (const char* path : {"a.cpp", "a-b/x.h", "a/b/c.txt", "a/b/cd.txt",
                           "long/"
                           "path/that/shares/its/start/one.txt",
                           "long/path/that/shares/its/start/two.txt", "z z/\xc3\xa4.pas"}) {
    tree.File("repo/" + std::string(path), "x\n");
  }
  const IndexCase& c = GetParam();
  const std::string in =
      "cd '" + repo + "' && HOME='" + tree.Dir("home") + "' GIT_CONFIG_NOSYSTEM=1 ";
  ASSERT_TRUE(
      CommandOutput(in + c.init + " >/dev/null 2>&1 && " + in + "git add . && " + in + c.index));
  const std::optional<std::string> listed = CommandOutput(in + "git ls-files -z");
  ASSERT_TRUE(listed);
  std::vector<std::string> expected;
  for (std::size_t at = 0; at < listed->size();) {
    const std::size_t end = listed->find('\0', at);
    expected.push_back(listed->substr(at, end - at));
    at = end + 1;
  }
  std::ifstream file(repo + "/.git/index", std::ios::binary);
  const std::string index{std::istreambuf_iterator<char>(file), {}};
  EXPECT_EQ(TrackedPaths(index, c.hashSize), expected);
  for (std::size_t size = 0; size < index.size(); ++size) {
    const std::vector<std::string> read = TrackedPaths(index.substr(0, size), c.hashSize);
    if (!read.empty()) {
      ASSERT_EQ(read, expected) << "cut at " << size;
    }
  }
}

const IndexCase kIndexCases[] = {
    {"Version2", "git init -q", "true", 20},
    {"Version3", "git init -q", "touch new && git add -N new && git update-index --index-version 3",
     20},
    {"Version4", "git init -q", "git update-index --index-version 4", 20},
    {"Sha256", "git init -q --object-format=sha256", "git update-index --index-version 4", 32},
};

INSTANTIATE_TEST_SUITE_P(Table, GitIndexTest, ::testing::ValuesIn(kIndexCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(GitIndexTest, RefusesWhatIsNoIndex) {
  EXPECT_TRUE(TrackedPaths("").empty());
  EXPECT_TRUE(TrackedPaths("DIRC\0\0\0\x05\0\0\0\x01").empty());  // an unknown version
  EXPECT_TRUE(TrackedPaths(std::string(64, '\xff')).empty());
}

}  // namespace
}  // namespace tallisk

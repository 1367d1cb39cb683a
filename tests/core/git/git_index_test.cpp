/*
 * Has git write an index in a temporary repository, then hands the raw bytes of `.git/index` to
 * `TrackedPaths` and checks the paths and the problem text that come back. The table varies the
 * index version and the hash; the later tests feed in bytes that are no index, and indexes that do
 * not list every file themselves. Tests that need git are skipped without it.
 */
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
// anywhere gives none and says so.
TEST_P(GitIndexTest, ReadsWhatGitWrote) {
  if (!testing::HaveGit()) GTEST_SKIP() << "no git";
  testing::TempTree tree;
  const std::string repo = tree.Dir("repo");
  // Neighbours share beginnings because version 4 stores a path as its change from the one before:
  // `a/b/c.txt` to `a/b/cd.txt` drops 4 bytes and appends `d.txt`. The last name brings a space
  // and bytes outside ASCII.
  for (const char* path : {"a.cpp", "a-b/x.h", "a/b/c.txt", "a/b/cd.txt",
                           "long/"
                           "path/that/shares/its/start/one.txt",
                           "long/path/that/shares/its/start/two.txt", "z z/\xc3\xa4.pas"}) {
    tree.File("repo/" + std::string(path), "x\n");
  }
  const IndexCase& c = GetParam();
  // `cd` lasts through the chain, but the assignments hold just for the command right after them,
  // so the prefix is repeated.
  const std::string in =
      "cd '" + repo + "' && HOME='" + tree.Dir("home") + "' GIT_CONFIG_NOSYSTEM=1 ";
  ASSERT_TRUE(
      CommandOutput(in + c.init + " >/dev/null 2>&1 && " + in + "git add . && " + in + c.index));
  const std::optional<std::string> listed = CommandOutput(in + "git ls-files -z");
  ASSERT_TRUE(listed);
  std::vector<std::string> expected;
  // With `-z` names come unquoted and each ends in NUL, the last one too, so `end + 1` finally
  // equals the size and the loop stops.
  for (std::size_t at = 0; at < listed->size();) {
    const std::size_t end = listed->find('\0', at);
    expected.push_back(listed->substr(at, end - at));
    at = end + 1;
  }
  std::ifstream file(repo + "/.git/index", std::ios::binary);
  const std::string index{std::istreambuf_iterator<char>(file), {}};
  const IndexPaths whole = TrackedPaths(index, c.hashSize);
  EXPECT_EQ(whole.paths, expected);
  EXPECT_EQ(whole.problem, "");
  for (std::size_t size = 0; size < index.size(); ++size) {
    const IndexPaths read = TrackedPaths(index.substr(0, size), c.hashSize);
    ASSERT_TRUE(read.paths.empty()) << "cut at " << size;
    ASSERT_EQ(read.problem, "Git-Index beschädigt oder abgeschnitten") << "cut at " << size;
  }
}

// Git writes version 3 only when an entry needs extended flags, hence the `add -N`; `true` leaves
// the index as `git add` wrote it.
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
  EXPECT_NE(TrackedPaths("").problem, "");
  // The explicit length 12 keeps the NUL bytes: a right signature, version 5, one entry announced.
  EXPECT_NE(TrackedPaths(std::string("DIRC\0\0\0\x05\0\0\0\x01", 12)).problem, "");
  EXPECT_NE(TrackedPaths(std::string(64, '\xff')).problem, "");
}

// A split index or a sparse one holds its entries elsewhere: it is not taken for the whole.
TEST(GitIndexTest, ASplitOrSparseIndexIsNotReadAsIfWhole) {
  if (!testing::HaveGit()) GTEST_SKIP() << "no git";
  for (const char* make : {"git update-index --split-index",
                           "git sparse-checkout set --cone a && git config index.sparse true && "
                           "git sparse-checkout reapply"}) {
    SCOPED_TRACE(make);
    testing::TempTree tree;
    const std::string repo = tree.Dir("repo");
    tree.File("repo/a/x.txt", "x\n");
    tree.File("repo/b/y.txt", "y\n");
    const std::string in =
        "cd '" + repo + "' && HOME='" + tree.Dir("home") + "' GIT_CONFIG_NOSYSTEM=1 ";
    ASSERT_TRUE(CommandOutput(in + "git init -q && " + in + "git add . && " + in +
                              "git -c user.name=t -c user.email=t@t commit -qm x && " + in + make));
    std::ifstream file(repo + "/.git/index", std::ios::binary);
    const std::string index{std::istreambuf_iterator<char>(file), {}};
    const IndexPaths read = TrackedPaths(index);
    EXPECT_TRUE(read.paths.empty());
    // No paths alone could pass for an empty repository, so the problem must also say that only
    // git itself can read this.
    EXPECT_NE(read.problem.find("nur git selbst"), std::string::npos) << read.problem;
  }
}

}  // namespace
}  // namespace tallisk

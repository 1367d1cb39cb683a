// --gitignore against git itself where a repository is more than one folder with one index:
// a linked worktree, submodules and nested repositories, a split or sparse index, and the
// config files git reads. The walk lists exactly what git lists, each repository inside the
// tree by its own index and rules; where git's files are read here instead of asking git, the
// cases the reader cannot follow are named, never silently lost.
#include "core/git/git_listing.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/run/count_run.h"
#include "platform/posix_file_system.h"
#include "support/command_output.h"
#include "support/git_fixture.h"
#include "support/run_options.h"
#include "support/temp_tree.h"

namespace tallisk {
namespace {

using testing::GitReader;

struct ListingCase {
  const char* name;
  const char* setup;  // run in the test's folder, which holds "home"; $H is that home
  const char* walk;   // the folder walked, below the test's folder
  std::map<std::string, std::optional<std::string>> environment;  // "$H" stands for the home
  bool ownReader;  // the walk's own reader of git's files lists the same
};

// Runs git with a user for commits and local submodules allowed.
constexpr char kGit[] =
    "g() { git -c user.name=t -c user.email=t@t -c protocol.file.allow=always \"$@\"; }; "
    "mk() { mkdir -p \"$(dirname \"$1\")\" && echo x > \"$1\"; }; ";

const ListingCase kCases[] = {
    {"LinkedWorktree",
     "g init -q main && cd main && mk src/a.cpp && mk gen/made.cpp && mk gen/kept.cpp && "
     "printf 'gen/\\n' > .gitignore && g add .gitignore src && g add -f gen/kept.cpp && "
     "g commit -qm x && g worktree add -q ../wt && cd ../wt && mk gen/new.cpp && mk src/b.cpp",
     "wt",
     {},
     true},
    {"Submodule",
     "g init -q inner && cd inner && mk lib/x.txt && mk out/skip.txt && mk out/kept.txt && "
     "printf 'out/\\n' > .gitignore && g add . && g add -f out/kept.txt && g commit -qm x && "
     "cd .. && g init -q repo && cd repo && mk top.cpp && printf 'lib/\\n' > .gitignore && "
     "g add . && g submodule add -q ../inner sm && g commit -qm x && mk sm/lib/new.txt && "
     "mk sm/out/new.txt",
     "repo",
     {},
     true},
    {"NestedRepository",
     "g init -q repo && cd repo && mk top.cpp && printf '*.log\\n' > .gitignore && "
     "g init -q nested && mk nested/a.log && mk nested/b.txt && printf '*.txt\\n!b.txt\\n' > "
     "nested/.gitignore && mk nested/c.txt",
     "repo",
     {},
     true},
    {"SplitIndex",
     "g init -q repo && cd repo && mk a.cpp && mk gen/kept.cpp && printf 'gen/\\n' > "
     ".gitignore && g add . && g add -f gen/kept.cpp && g update-index --split-index && "
     "mk gen/later.cpp && g add -f gen/later.cpp && mk b.cpp",
     "repo",
     {},
     false},
    {"SparseCheckout",
     "g init -q repo && cd repo && mk a/x.cpp && mk b/y.cpp && mk a/gen/kept.cpp && "
     "printf 'gen/\\n' > .gitignore && g add . && g add -f a/gen/kept.cpp && g commit -qm x && "
     "g sparse-checkout set --cone a && mk a/new.cpp",
     "repo",
     {},
     true},
    {"SparseIndex",
     "g init -q repo && cd repo && mk a/x.cpp && mk b/y.cpp && g add . && g commit -qm x && "
     "g sparse-checkout set --cone a && g config index.sparse true && "
     "g sparse-checkout reapply && mk a/new.cpp",
     "repo",
     {},
     false},
    {"ConfigInclude",
     "printf '[include]\\n\\tpath = more.inc\\n' > \"$H/.gitconfig\" && "
     "printf '[core]\\n\\texcludesFile = ~/ignored\\n' > \"$H/more.inc\" && "
     "printf '*.bak\\n' > \"$H/ignored\" && g init -q repo && mk repo/a.bak && mk repo/b.cpp",
     "repo",
     {},
     true},
    {"ConfigIncludeIf",
     "g init -q repo && printf '[includeIf \"gitdir:%s/repo/\"]\\n\\tpath = more.inc\\n' "
     "\"$(pwd -P)\" > \"$H/.gitconfig\" && "
     "printf '[core]\\n\\texcludesFile = ~/ignored\\n' > \"$H/more.inc\" && "
     "printf '*.bak\\n' > \"$H/ignored\" && mk repo/a.bak && mk repo/b.cpp",
     "repo",
     {},
     false},
    {"GitConfigGlobal",
     "printf '[core]\\n\\texcludesFile = ~/ignored\\n' > \"$H/other.cfg\" && "
     "printf '[core]\\n\\texcludesFile = ~/not-this\\n' > \"$H/.gitconfig\" && "
     "printf '*.bak\\n' > \"$H/ignored\" && printf '*.cpp\\n' > \"$H/not-this\" && "
     "g init -q repo && mk repo/a.bak && mk repo/b.cpp",
     "repo",
     {{"GIT_CONFIG_GLOBAL", "$H/other.cfg"}},
     true},
    {"XdgConfig",
     "mkdir -p \"$H/xdg/git\" && printf '[core]\\n\\texcludesFile = ~/ignored\\n' > "
     "\"$H/xdg/git/config\" && printf '*.bak\\n' > \"$H/ignored\" && "
     "g init -q repo && mk repo/a.bak && mk repo/b.cpp",
     "repo",
     {{"XDG_CONFIG_HOME", "$H/xdg"}},
     true},
    {"XdgIgnore",
     "mkdir -p \"$H/xdg/git\" && printf '*.bak\\n' > \"$H/xdg/git/ignore\" && "
     "g init -q repo && mk repo/a.bak && mk repo/b.cpp",
     "repo",
     {{"XDG_CONFIG_HOME", "$H/xdg"}},
     true},
    {"SystemConfig",
     "printf '[core]\\n\\texcludesFile = ~/ignored\\n' > \"$H/system.cfg\" && "
     "printf '*.bak\\n' > \"$H/ignored\" && g init -q repo && mk repo/a.bak && mk repo/b.cpp",
     "repo",
     {{"GIT_CONFIG_SYSTEM", "$H/system.cfg"}, {"GIT_CONFIG_NOSYSTEM", std::nullopt}},
     true},
    {"MissingExcludesFile",
     "mkdir -p \"$H/.config/git\" && printf '*.bak\\n' > \"$H/.config/git/ignore\" && "
     "printf '[core]\\n\\texcludesFile = ~/nothing-here\\n' > \"$H/.gitconfig\" && "
     "g init -q repo && mk repo/a.bak && mk repo/b.cpp",
     "repo",
     {},
     true},
};

class GitListingTest : public ::testing::TestWithParam<ListingCase> {};

TEST_P(GitListingTest, WalksWhatGitLists) {
  if (!testing::HaveGit()) GTEST_SKIP() << "no git";
  const ListingCase& c = GetParam();
  testing::TempTree tree;
  const std::string home = tree.Dir("home");
  std::map<std::string, std::optional<std::string>> environment;
  for (const auto& [name, value] : c.environment) {
    if (!value) {
      environment[name] = std::nullopt;
      continue;
    }
    std::string text = *value;
    if (text.starts_with("$H")) text = home + text.substr(2);
    environment[name] = text;
  }
  const testing::GitEnvironment env(home, environment);
  ASSERT_TRUE(testing::CommandOutput("cd '" + tree.Root() + "' && H='" + home + "' && " + kGit +
                                     "{ " + c.setup + "; } >/dev/null 2>&1"));
  const std::string root = tree.Path(c.walk);
  const std::vector<std::string> listed = testing::GitListed(root);
  ASSERT_FALSE(listed.empty());
  std::vector<std::string> problems;
  EXPECT_EQ(Walked(root, root, GitReader::kGit, true, &problems), listed);
  EXPECT_EQ(problems, std::vector<std::string>());
  const std::vector<std::string> own = Walked(root, root, GitReader::kOwn, true, &problems);
  if (c.ownReader) {
    EXPECT_EQ(own, listed);
    EXPECT_EQ(problems, std::vector<std::string>());
  }
  // Nothing of git's own is counted.
  for (const std::string& path : own) EXPECT_FALSE(path.ends_with(".git")) << path;
}

INSTANTIATE_TEST_SUITE_P(Table, GitListingTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Repositories in a folder that is none, as in a folder of projects: each is listed by its
// own index and rules, the files beside them by the folder's own ignore files.
TEST(GitListingTest, RepositoriesBelowAFolderOutsideAnyWorkTreeAreListedByGit) {
  if (!testing::HaveGit()) GTEST_SKIP() << "no git";
  testing::TempTree tree;
  const testing::GitEnvironment env(tree.Dir("home"));
  const std::string root = tree.Dir("projects");
  ASSERT_TRUE(testing::CommandOutput(
      "cd '" + root + "' && " + kGit +
      "{ mk top.cpp && mk top.log && printf '*.log\\n' > .gitignore && "
      "g init -q one && mk one/gen/kept.cpp && mk one/gen/made.cpp && mk one/a.log && "
      "printf 'gen/\\n' > one/.gitignore && (cd one && g add -f gen/kept.cpp) && "
      "g init -q deep/two && mk deep/two/x.cpp && printf '*.cpp\\n' > deep/two/.git/info/exclude "
      "&& mk deep/two/y.txt; } >/dev/null 2>&1"));
  std::vector<std::string> expected = {".gitignore", "top.cpp"};
  for (const char* repo : {"one", "deep/two"}) {
    for (const std::string& path : testing::GitListed(root + "/" + repo)) {
      expected.push_back(std::string(repo) + "/" + path);
    }
  }
  std::sort(expected.begin(), expected.end());
  ASSERT_EQ(expected.size(), 6u);  // one/a.log among them: the rules outside do not hold in one
  for (const GitReader reader : {GitReader::kGit, GitReader::kOwn}) {
    std::vector<std::string> problems;
    EXPECT_EQ(Walked(root, root, reader, true, &problems), expected);
    EXPECT_EQ(problems, std::vector<std::string>());
  }
}

// A git that refuses the repository (one owned by another user, say) is named with what it
// said, and the walk reads git's files itself instead.
TEST(GitListingTest, AGitThatFailsIsNamedAndItsFilesAreReadHere) {
  if (!testing::HaveGit()) GTEST_SKIP() << "no git";
  testing::TempTree tree;
  const testing::GitEnvironment env(tree.Dir("home"));
  const std::string fake =
      tree.File("bin/git", "#!/bin/sh\necho 'fatal: not this one' >&2\nexit 128\n");
  ASSERT_EQ(chmod(fake.c_str(), 0755), 0);
  const std::string root = tree.Dir("repo");
  ASSERT_TRUE(testing::CommandOutput("cd '" + root +
                                     "' && git init -q && echo x > a.cpp && "
                                     "echo x > b.log && printf '*.log\\n' > .gitignore"));
  const std::vector<std::string> listed = testing::GitListed(root);
  SetGitProgram(fake);
  RunOptions options = testing::Options(root, {"*"});
  options.gitignore = true;
  options.keepGoing = true;
  PosixFileSystem fs;
  testing::PathsAndFailures sink;
  RunCount(fs, sink, options);
  SetGitProgram("git");
  std::vector<std::string> walked;
  for (const std::string& path : sink.paths) walked.push_back(path.substr(root.size() + 1));
  std::sort(walked.begin(), walked.end());
  EXPECT_EQ(walked, listed);
  EXPECT_EQ(sink.failures, std::vector<std::string>{root + "/: git: fatal: not this one"});
}

}  // namespace
}  // namespace tallisk

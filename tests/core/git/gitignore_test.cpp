// --gitignore against git itself: the files a walk admits are those that
// `git ls-files --cached --others --exclude-standard` lists, less what the walk's own rules
// leave out (folders whose names begin with ".", names of two bytes or less).
#include "core/git/gitignore.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "core/run/count_run.h"
#include "platform/posix_file_system.h"
#include "support/command_output.h"
#include "support/git_fixture.h"
#include "support/hooked_file_system.h"
#include "support/recording_sink.h"
#include "support/run_options.h"
#include "support/temp_tree.h"

namespace tallisk {
namespace {

using testing::GitEnvironment;
using testing::GitListed;
using testing::GitReader;
using testing::HaveGit;
using testing::Walked;

std::optional<std::string> Output(const std::string& command) {
  return testing::CommandOutput(command);
}

struct IgnoreCase {
  const char* name;
  std::map<std::string, std::string> files;  // path: content; ignore files among them
};

const IgnoreCase kIgnoreCases[] = {
    {"Negation",
     {{".gitignore", "*.log\n!keep.log\n"},
      {"a.log", ""},
      {"keep.log", ""},
      {"sub/b.log", ""},
      {"sub/keep.log", ""}}},
    {"FolderOnly",
     {{".gitignore", "build/\n"},
      {"build/x.cpp", ""},
      {"src/build", ""},
      {"src/build.cpp", ""},
      {"deep/er/build/y.cpp", ""}}},
    {"Anchored",
     {{".gitignore", "/top.txt\ndoc/frotz\n"},
      {"top.txt", ""},
      {"sub/top.txt", ""},
      {"doc/frotz", ""},
      {"sub/doc/frotz", ""}}},
    {"TwoStars",
     {{".gitignore", "**/gen/out\nabc/**\na/**/zz\n"},
      {"gen/out", ""},
      {"x/y/gen/out", ""},
      {"abc/def", ""},
      {"abc.txt", ""},
      {"a/zz", ""},
      {"a/b/c/zz", ""},
      {"b/a/zz", ""}}},
    {"Escapes",
     {{".gitignore", "\\#hash.txt\n\\!bang.txt\ntrail\\ \nsp.txt   \n# note\n"},
      {"#hash.txt", ""},
      {"!bang.txt", ""},
      {"trail ", ""},
      {"sp.txt", ""},
      {"note.txt", ""}}},
    {"NoReincludeInIgnoredFolder",
     {{".gitignore", "dir/\n!dir/keep.txt\n"},
      {"dir/keep.txt", ""},
      {"dir/other.txt", ""},
      {"more.txt", ""}}},
    {"ReincludeBelowStar",
     {{".gitignore", "dir/*\n!dir/keep.txt\n"}, {"dir/keep.txt", ""}, {"dir/other.txt", ""}}},
    {"DeeperOverrides",
     {{".gitignore", "*.txt\n"},
      {"sub/.gitignore", "!important.txt\n"},
      {"important.txt", ""},
      {"sub/important.txt", ""},
      {"sub/other.txt", ""},
      {"sub/deep/important.txt", ""}}},
    {"InfoExclude",
     {{".git/info/exclude", "secret*\n"},
      {"secret.cpp", ""},
      {"sub/secrets.h", ""},
      {"public.cpp", ""}}},
    {"UserExcludesFile",
     {{"home/.gitconfig", "[core]\n\texcludesFile = ~/ignore-these\n"},
      {"home/ignore-these", "*.bak\n"},
      {"a.bak", ""},
      {"b.cpp", ""}}},
    {"Classes",
     {{".gitignore", "[abc]x.dat\n[!q]y.dat\n?z.dat\n*.[oa]\n"},
      {"ax.dat", ""},
      {"dx.dat", ""},
      {"qy.dat", ""},
      {"ry.dat", ""},
      {"1z.dat", ""},
      {"12z.dat", ""},
      {"lib.a", ""},
      {"lib.so", ""}}},
    {"SlashInMiddleOnlyBelowItsFile",
     {{"sub/.gitignore", "x/y.txt\n*.tmp\n"},
      {"sub/x/y.txt", ""},
      {"x/y.txt", ""},
      {"sub/q/r.tmp", ""},
      {"r.tmp", ""}}},
    {"CrLf", {{".gitignore", "*.obj\r\n"}, {"a.obj", ""}, {"b.cpp", ""}}},
};

class GitIgnoreTest : public ::testing::TestWithParam<IgnoreCase> {};

TEST_P(GitIgnoreTest, WalksWhatGitLists) {
  if (!HaveGit()) GTEST_SKIP() << "no git";
  testing::TempTree tree;
  const std::string repo = tree.Dir("repo");
  ASSERT_TRUE(Output("git init -q '" + repo + "'"));
  for (const auto& [path, content] : GetParam().files) {
    tree.File(path.starts_with("home/") ? path : "repo/" + path, content);
  }
  const GitEnvironment home(tree.Dir("home"));
  const std::vector<std::string> listed = GitListed(repo);
  for (const GitReader reader : {GitReader::kGit, GitReader::kOwn}) {
    SCOPED_TRACE(reader == GitReader::kGit ? "git asked" : "read here");
    EXPECT_EQ(Walked(repo, repo, reader), listed);
    // Walked from a folder below the top, the top's rules still hold.
    for (const std::string& sub : {std::string("sub"), std::string("dir")}) {
      if (!std::filesystem::is_directory(repo + "/" + sub)) continue;
      std::vector<std::string> below;
      for (const std::string& path : listed) {
        if (path.starts_with(sub + "/")) below.push_back(path);
      }
      EXPECT_EQ(Walked(repo, repo + "/" + sub, reader), below) << sub;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Table, GitIgnoreTest, ::testing::ValuesIn(kIgnoreCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Random trees with random ignore files in random folders.
TEST(GitIgnoreRandomTest, WalksWhatGitLists) {
  if (!HaveGit()) GTEST_SKIP() << "no git";
  const std::vector<std::string> names = {"abc",      "abd",   "gen",  "lib",
                                          "x.cpp",    "y.cpp", "z.h",  "out.log",
                                          "keep.log", "build", "docs", "a b.txt"};
  const std::vector<std::string> patterns = {
      "*.log",     "!keep.log", "build/",    "/gen", "gen/",  "**/abc",  "abd/**",
      "lib/x.cpp", "*.cpp",     "!y.cpp",    "docs", "a?c",   "[a-b]b?", "/*.h",
      "**/lib/**", "!abc",      "a\\ b.txt", "z.*",  "!/gen", "*/x.cpp"};
  std::mt19937 random(19);
  std::size_t ignored = 0, kept = 0;
  for (int round = 0; round < 25; ++round) {
    SCOPED_TRACE(round);
    testing::TempTree tree;
    const std::string repo = tree.Dir("repo");
    ASSERT_TRUE(Output("git init -q '" + repo + "'"));
    std::vector<std::string> folders = {""};
    for (int i = 0; i < 40; ++i) {
      const std::string parent = folders[random() % folders.size()];
      const std::string& name = names[random() % names.size()];
      const bool file = std::filesystem::is_regular_file(repo + "/" + parent + name);
      if (random() % 3 == 0 && parent.size() < 30 && !file) {
        folders.push_back(parent + name + "/");
        tree.Dir("repo/" + parent + name);
      } else if (!std::filesystem::is_directory(repo + "/" + parent + name)) {
        tree.File("repo/" + parent + name, "x\n");
      }
    }
    for (const std::string& folder : folders) {
      if (random() % 2) continue;
      std::string text;
      for (int i = 0, n = static_cast<int>(random() % 4) + 1; i < n; ++i) {
        text += patterns[random() % patterns.size()] + "\n";
      }
      tree.File("repo/" + folder + ".gitignore", text);
    }
    // Git lists a tracked file whatever its rules say: track some, ignored ones among them,
    // in every index version (3 holds the extended flags of files only intended to be added).
    std::string add, intend;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(repo + "/")) {
      const std::string path = entry.path().string().substr(repo.size() + 1);
      if (!entry.is_regular_file() || path.starts_with(".git/")) continue;
      if (random() % 5 == 0) add += " '" + path + "'";
      if (random() % 9 == 0) intend += " '" + path + "'";
    }
    const std::string version = std::to_string(2 + round % 3);
    const GitEnvironment home(tree.Dir("home"));
    ASSERT_TRUE(Output("cd '" + repo + "' && git add -f --" + add + " && git add -f -N --" +
                       intend + " && git update-index --index-version " + version));
    const std::vector<std::string> listed = GitListed(repo);
    EXPECT_EQ(Walked(repo, repo, GitReader::kGit), listed);
    EXPECT_EQ(Walked(repo, repo, GitReader::kOwn), listed);
    ignored += Walked(repo, repo, GitReader::kOwn, false).size() - listed.size();
    kept += listed.size();
  }
  // The trees are worth comparing: git ignores some files and keeps others.
  EXPECT_GT(ignored, 50u);
  EXPECT_GT(kept, 50u);
}

// What the rules cannot use is named, with its path, and the walk goes on without it: a file
// too big to be a sane ignore file or index, one that cannot be read, an index that is cut or
// damaged. The walk reads git's files itself here (the file system is not the system's own).
TEST(GitIgnoreLimitsTest, WhatIsPassedOverIsNamedAndTheWalkGoesOn) {
  struct Case {
    const char* name;
    const char* file;     // below the tree
    std::size_t size;     // a sparse file of that size, unless `content`
    std::string content;  // empty: sparse
    bool failRead;        // reading it fails with an I/O error
    const char* message;
  };
  const Case cases[] = {
      {"BigIgnoreFile", ".gitignore", (std::size_t{100} << 20) + 1, "", false,
       "Datei größer als 100 MiB, übergangen"},
      {"UnreadableIgnoreFile", "sub/.gitignore", 0, "*.log\n", true, "E/A-Fehler 5"},
      {"BigIndex", ".git/index", (std::size_t{256} << 20) + 1, "", false,
       "Datei größer als 256 MiB, übergangen"},
      {"DamagedIndex", ".git/index", 0,
       std::string("DIRC\0\0\0\x02\0\0\0\0", 12) + std::string(20, 'x'), false,
       "Git-Index beschädigt oder abgeschnitten"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::TempTree tree;
    tree.File(".git/HEAD", "ref: refs/heads/main\n");
    tree.File("a.cpp", "a\n");
    tree.File("sub/b.log", "b\n");
    const std::string path = tree.Path(c.file);
    if (!c.content.empty()) {
      tree.File(c.file, c.content);
    } else {
      tree.File(c.file);
      std::filesystem::resize_file(path, c.size);
    }
    testing::HookedFileSystem fs;
    fs.beforeOpen = [&](const std::string& opened) {
      if (c.failRead && opened == path) throw IoError::FromErrno(EIO);
    };
    testing::PathsAndFailures sink;
    RunOptions options = testing::Options(tree.Root(), {"*.cpp", "*.log"});
    options.gitignore = true;
    RunCount(fs, sink, options);
    EXPECT_EQ(sink.failures, std::vector<std::string>{path + ": " + c.message});
    EXPECT_EQ(sink.paths, (std::vector<std::string>{tree.Path("a.cpp"), tree.Path("sub/b.log")}));
  }
}

// An entry whose kind cannot be learnt for an I/O error is an error of the run, as an
// unreadable file is: it ends the run, or with keepGoing is named and passed over.
TEST(GitIgnoreLimitsTest, AnEntryThatCannotBeStattedIsNamed) {
  testing::TempTree tree;
  tree.File("a.cpp", "a\n");
  tree.File("target.cpp", "t\n");
  ASSERT_EQ(symlink("target.cpp", tree.Path("link.cpp").c_str()), 0);
  testing::HookedFileSystem fs;
  fs.beforeResolve = [&](const std::string& path) {
    if (path == tree.Path("link.cpp")) throw IoError::FromErrno(EIO);
  };
  testing::RecordingSink sink;
  RunOptions options = testing::Options(tree.Root(), {"*.cpp"});
  try {
    RunCount(fs, sink, options);
    ADD_FAILURE() << "no error";
  } catch (const IoError& error) {
    EXPECT_EQ(error.path(), tree.Path("link.cpp"));
    EXPECT_EQ(error.systemError(), EIO);
  }
}

// A ".git" file links a worktree or a submodule to its repository: it is git's, never counted.
TEST(GitIgnoreLimitsTest, AGitLinkFileIsNeverCounted) {
  testing::TempTree tree;
  tree.File(".git/HEAD", "ref: refs/heads/main\n");
  tree.File("sm/.git", "gitdir: ../.git/modules/sm\n");
  tree.File("sm/x.cpp", "x\n");
  for (const GitReader reader : {GitReader::kGit, GitReader::kOwn}) {
    const std::vector<std::string> walked = Walked(tree.Root(), tree.Root(), reader);
    EXPECT_EQ(std::count(walked.begin(), walked.end(), "sm/.git"), 0);
  }
}

}  // namespace
}  // namespace tallisk

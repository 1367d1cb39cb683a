// --gitignore against git itself: the files a walk admits are those that
// `git ls-files --cached --others --exclude-standard` lists, less what the walk's own rules
// leave out (folders whose names begin with ".", names of two bytes or less).
#include "core/git/gitignore.h"

#include <gtest/gtest.h>

#include <algorithm>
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
#include "support/recording_sink.h"
#include "support/run_options.h"
#include "support/temp_tree.h"

namespace tallisk {
namespace {

using testing::HaveGit;

std::optional<std::string> Output(const std::string& command) {
  return testing::CommandOutput(command);
}

// Sets HOME to a folder of the test's own for as long as it lives, so neither git nor the
// walk reads the real user's settings.
class TestHome {
 public:
  explicit TestHome(const std::string& home) {
    if (const char* old = std::getenv("HOME")) oldHome_ = old;
    if (const char* old = std::getenv("XDG_CONFIG_HOME")) oldXdg_ = old;
    setenv("HOME", home.c_str(), 1);
    unsetenv("XDG_CONFIG_HOME");
  }
  ~TestHome() {
    if (oldHome_) setenv("HOME", oldHome_->c_str(), 1);
    if (oldXdg_) setenv("XDG_CONFIG_HOME", oldXdg_->c_str(), 1);
  }

 private:
  std::optional<std::string> oldHome_, oldXdg_;
};

// The files below `root` that git lists, relative, as the walk would admit them.
std::vector<std::string> GitListed(const std::string& root) {
  const std::optional<std::string> out =
      Output("cd '" + root +
             "' && GIT_CONFIG_NOSYSTEM=1 git ls-files --cached --others --exclude-standard -z");
  std::vector<std::string> files;
  if (!out) return files;
  for (std::size_t at = 0; at < out->size();) {
    const std::size_t end = out->find('\0', at);
    std::string path = out->substr(at, end - at);
    at = end + 1;
    const std::size_t slash = path.rfind('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    bool hiddenFolder = path.starts_with('.') && slash != std::string::npos;
    for (std::size_t at = path.find("/."); at != std::string::npos && at < slash;
         at = path.find("/.", at + 1)) {
      hiddenFolder = true;
    }
    if (name.size() > 2 && !hiddenFolder) files.push_back(path);
  }
  std::sort(files.begin(), files.end());
  return files;
}

// The files below `root` a --gitignore walk of `directory` admits, relative to `root`.
std::vector<std::string> Walked(const std::string& root, const std::string& directory,
                                bool gitignore = true) {
  RunOptions options = testing::Options(directory, {"*"});
  options.gitignore = gitignore;
  PosixFileSystem fs;
  testing::RecordingSink sink;
  RunCount(fs, sink, options);
  std::vector<std::string> files;
  for (const std::string& path : sink.Paths()) files.push_back(path.substr(root.size() + 1));
  std::sort(files.begin(), files.end());
  return files;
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
  const TestHome home(tree.Dir("home"));
  const std::vector<std::string> listed = GitListed(repo);
  EXPECT_EQ(Walked(repo, repo), listed);
  // Walked from a folder below the top, the top's rules still hold.
  for (const std::string& sub : {std::string("sub"), std::string("dir")}) {
    if (!std::filesystem::is_directory(repo + "/" + sub)) continue;
    std::vector<std::string> below;
    for (const std::string& path : listed) {
      if (path.starts_with(sub + "/")) below.push_back(path);
    }
    EXPECT_EQ(Walked(repo, repo + "/" + sub), below) << sub;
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
    const TestHome home(tree.Dir("home"));
    ASSERT_TRUE(Output("cd '" + repo + "' && git add -f --" + add + " && git add -f -N --" +
                       intend + " && git update-index --index-version " + version));
    const std::vector<std::string> listed = GitListed(repo);
    EXPECT_EQ(Walked(repo, repo), listed);
    ignored += Walked(repo, repo, false).size() - listed.size();
    kept += listed.size();
  }
  // The trees are worth comparing: git ignores some files and keeps others.
  EXPECT_GT(ignored, 50u);
  EXPECT_GT(kept, 50u);
}

}  // namespace
}  // namespace tallisk

/*
 * Compares two states of a tree through RunDiff and checks the reports gathered by a recording
 * sink. The main test builds random git histories and takes git's own numstat as the measure; it
 * then extracts the same commits into folders and expects the same report from disk. Two smaller
 * tests on hand-made folders cover moved files and the masks and excludes of the run options.
 */
#include "core/diff/diff_run.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

#include "platform/git_tree_file_system.h"
#include "platform/posix_file_system.h"
#include "support/git_repo.h"
#include "support/temp_tree.h"

namespace tallisk {
namespace {

using testing::GitRepo;
using testing::TempTree;

// git counts lines without regard to their kind, so the kinds are added up before the comparison.
std::int64_t Total(const LineKinds& kinds) {
  return kinds.Code + kinds.Comments + kinds.Blanks;
}

// What the sink keeps of one report. The old path is copied into a string of its own, so it stays
// valid after AddFile returns.
struct Reported {
  DiffState state;
  bool binary;
  std::string oldPath;
  LineChanges lines;
};

// Keeps the reports twice: in the order they arrived, to check the sorting, and by path, to look
// one up. A path reported twice would show in the order only, as the map keeps the last report.
class RecordingDiffSink final : public DiffSink {
 public:
  void AddFile(const FileDiffReport& file) override {
    order.emplace_back(file.path);
    files[std::string(file.path)] = Reported{file.change.state, file.change.binary,
                                             std::string(file.oldPath), file.change.lines};
  }
  std::vector<std::string> order;
  std::map<std::string, Reported> files;
};

// The default of jobs goes to the run over git trees, while the run over folders asks for 1, so
// their equal reports also hold across the two settings.
RunOptions AllFiles(unsigned jobs = 0) {
  RunOptions options;
  options.fileTypes = {"*"};
  options.count.syntax = true;
  options.jobs = jobs;
  return options;
}

// A history of random changes: lines changed, put in, taken out, files added, removed and
// moved, line ends turned to CR LF, final line ends dropped, a binary file changed.
class RandomHistory {
 public:
  // A fixed seed makes a failing history repeatable with the same standard library.
  RandomHistory(GitRepo& repo, unsigned seed) : repo_(repo), random_(seed) {}

  // Writes back all files held in memory, changed or not. Removed files are off the disk already,
  // since this loop could not delete them.
  std::string Commit() {
    const int changes = Pick(1, 6);
    for (int i = 0; i < changes; ++i) Change();
    for (const auto& [path, text] : files_) repo_.File(path, text);
    return repo_.CommitAll();
  }

 private:
  // Both ends are included, so the upper bound for an array is its size less one.
  int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

  // The block comment's start and end are separate entries, so putting one in or taking it out can
  // change the kind of lines that did not change themselves.
  std::string Line() {
    static const char* const kLines[] = {
        "int a = 1;",  "// note", "/* block", "end */",       "",
        "  return x;", "}",       "{",        "#include <x>", "\t"};
    return kLines[Pick(0, 9)];
  }

  std::string NewText() {
    std::string text;
    for (int i = Pick(0, 12); i > 0; --i) text += Line() + "\n";
    return text;
  }

  // Makes one random change to one of the named files. A name not present, at first or after a
  // removal or move, is filled anew, so files can come back. Some picks change nothing, such as a
  // binary file given the number it already had.
  void Change() {
    static const char* const kNames[] = {"main.cpp",      "src/util.cpp",    "src/util.h",
                                         "doc/notes.txt", "src/deep/gen.py", "build.sh",
                                         "data.bin"};
    const std::string name = kNames[Pick(0, 6)];
    auto it = files_.find(name);
    if (name == "data.bin") {
      // The length is given because the text starts with a NUL, at which a plain C string would
      // end. That NUL is what makes git take the file as binary.
      files_[name] = std::string("\0\1", 2) + std::to_string(Pick(0, 3));
      return;
    }
    if (it == files_.end()) {
      files_[name] = NewText();
      return;
    }
    std::vector<std::string> lines;
    std::string& text = it->second;
    // Splits at each \n. A last line without its end still counts as a line, and a final \n opens
    // no further one: "a\nb" and "a\nb\n" both give a and b.
    for (std::size_t at = 0; at < text.size();) {
      const std::size_t end = text.find('\n', at);
      lines.push_back(text.substr(at, end == std::string::npos ? std::string::npos : end - at));
      at = end == std::string::npos ? text.size() : end + 1;
    }
    // Five of the eight values, 3 to 7, fall to the default, so editing lines is the most frequent
    // change.
    switch (Pick(0, 7)) {
      case 0:  // removed
        Remove(name);
        return;
      case 1: {  // moved, unchanged
        const std::string moved =
            "moved/" + std::to_string(Pick(0, 99)) + "_" + name.substr(name.find_last_of('/') + 1);
        // A taken target name leaves both files as they were. Moved files are not among the names
        // picked above, so they stay unchanged from then on.
        if (files_.count(moved)) return;
        files_[moved] = text;
        Remove(name);
        return;
      }
      // Each line gets one more CR, also one that has a CR already.
      case 2:  // line ends
        for (std::string& line : lines) line += "\r";
        break;
      default:
        for (int i = Pick(1, 4); i > 0; --i) {
          // The position may be the end, where only inserting is possible; that is also how an
          // empty file gets lines. Elsewhere taking out, replacing and inserting are equally
          // likely, one in three each.
          const auto at = lines.begin() + Pick(0, static_cast<int>(lines.size()));
          if (Pick(0, 2) == 0 && at != lines.end()) {
            lines.erase(at);
          } else if (Pick(0, 1) == 0 && at != lines.end()) {
            *at = Line();
          } else {
            lines.insert(at, Line());
          }
        }
    }
    // Each line gets its \n back, so a final line end dropped by an earlier change returns unless
    // it is dropped again below.
    text.clear();
    for (const std::string& line : lines) text += line + "\n";
    if (Pick(0, 5) == 0 && !text.empty()) text.pop_back();  // no final line end
  }

  // Takes the file from memory and from disk together. One put in since the last commit is not on
  // disk yet; remove then returns false and does not throw.
  void Remove(const std::string& name) {
    files_.erase(name);
    std::filesystem::remove(repo_.Path(name));
  }

  GitRepo& repo_;
  std::mt19937 random_;
  // The contents by path as the next commit will have them.
  std::map<std::string, std::string> files_;
};

// Each file's lines added (modified + added) and removed (modified + removed) are what
// git diff --numstat counts between the same two states, and every file git names is there.
void ExpectNumStat(const RecordingDiffSink& sink,
                   const std::map<std::string, std::pair<long, long>>& numstat) {
  for (const auto& [path, file] : sink.files) {
    // git leaves unchanged files out of its numstat, so naming one here would be a disagreement.
    if (file.state == DiffState::kSame) {
      EXPECT_FALSE(numstat.count(path)) << path;
      continue;
    }
    ASSERT_TRUE(numstat.count(path)) << path;
    const auto [added, removed] = numstat.at(path);
    if (file.binary) {
      // For a binary file git gives a dash in place of the counts, which arrives here as -1.
      EXPECT_EQ(added, -1) << path;
      continue;
    }
    EXPECT_EQ(Total(file.lines.modified) + Total(file.lines.added), added) << path;
    EXPECT_EQ(Total(file.lines.modified) + Total(file.lines.removed), removed) << path;
  }
  for (const auto& [path, stat] : numstat) EXPECT_TRUE(sink.files.count(path)) << path;
}

TEST(RunDiffTest, RandomHistoriesAgreeWithGit) {
  if (!testing::HaveGit()) GTEST_SKIP() << "git is not installed";
  for (const unsigned seed : {1u, 2u, 3u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    TempTree tree;
    GitRepo repo(tree);
    RandomHistory history(repo, seed);
    std::vector<std::string> commits;
    for (int i = 0; i < 10; ++i) commits.push_back(history.Commit());
    PosixFileSystem disk;
    auto repository = std::make_shared<GitRepository>(repo.Root());
    // Indexes into the ten commits, old state first. The pair 9, 1 goes backwards in time, so what
    // the history added must show as removed.
    for (const auto& [from, to] :
         std::vector<std::pair<int, int>>{{0, 9}, {2, 3}, {4, 8}, {9, 1}}) {
      SCOPED_TRACE(std::to_string(from) + ".." + std::to_string(to));
      GitTreeFileSystem before(repository, repository->TreeOf(commits[from]), disk);
      GitTreeFileSystem after(repository, repository->TreeOf(commits[to]), disk);
      RecordingDiffSink sink;
      // Both sides name the same root; the file system beside it decides which commit is read.
      RunDiff({&before, repo.Root()}, {&after, repo.Root()}, AllFiles(), {}, sink);
      ExpectNumStat(sink, repo.NumStat(commits[from], commits[to]));

      // The same states as folders, extracted by git archive, give the same report.
      const std::string name = std::to_string(from) + "-" + std::to_string(to);
      const std::string oldFolder = repo.Extract(commits[from], "old" + name);
      const std::string newFolder = repo.Extract(commits[to], "new" + name);
      RecordingDiffSink folders;
      RunDiff({&disk, oldFolder}, {&disk, newFolder}, AllFiles(1), {}, folders);
      EXPECT_EQ(folders.order, sink.order);
      for (const auto& [path, file] : sink.files) {
        EXPECT_EQ(folders.files[path].state, file.state) << path;
        EXPECT_EQ(folders.files[path].lines, file.lines) << path;
      }
    }
  }
}

// Without the search a move is two reports, one file removed and one added. With it the pair
// becomes one report under the new path, and the old path is only named in it. lib/copy.cpp finds
// src/b.cpp by its equal contents, though the names differ.
TEST(RunDiffTest, AFileMovedUnchangedIsTheSameFileOnlyWhenRenamesAreFound) {
  TempTree tree;
  tree.File("old/src/a.cpp", "int a;\n");
  tree.File("old/src/b.cpp", "int b;\n");
  tree.File("old/keep.h", "x\n");
  tree.File("new/lib/a.cpp", "int a;\n");     // moved
  tree.File("new/lib/copy.cpp", "int b;\n");  // moved under another name
  tree.File("new/keep.h", "x\n");
  PosixFileSystem disk;
  RecordingDiffSink plain;
  RunDiff({&disk, tree.Path("old")}, {&disk, tree.Path("new")}, AllFiles(), {}, plain);
  EXPECT_EQ(plain.order, (std::vector<std::string>{"keep.h", "lib/a.cpp", "lib/copy.cpp",
                                                   "src/a.cpp", "src/b.cpp"}));
  EXPECT_EQ(plain.files["lib/a.cpp"].state, DiffState::kAdded);
  EXPECT_EQ(plain.files["src/a.cpp"].state, DiffState::kRemoved);

  RecordingDiffSink renames;
  RunDiff({&disk, tree.Path("old")}, {&disk, tree.Path("new")}, AllFiles(), MoveFinding{{}, true},
          renames);
  EXPECT_EQ(renames.order, (std::vector<std::string>{"keep.h", "lib/a.cpp", "lib/copy.cpp"}));
  EXPECT_EQ(renames.files["lib/a.cpp"].state, DiffState::kSame);
  EXPECT_EQ(renames.files["lib/a.cpp"].oldPath, "src/a.cpp");
  EXPECT_EQ(renames.files["lib/a.cpp"].lines.same, (LineKinds{1, 0, 0}));
  EXPECT_EQ(renames.files["lib/copy.cpp"].oldPath, "src/b.cpp");
}

// gen/x.cpp differs and notes.txt is gone from the new state, so either would be reported if the
// exclude or the mask were not applied. The slash after "new" must not keep a.cpp from being
// matched with its old state.
TEST(RunDiffTest, WalksBothStatesWithTheRunsOptions) {
  TempTree tree;
  tree.File("old/a.cpp", "1\n");
  tree.File("old/gen/x.cpp", "1\n");
  tree.File("old/notes.txt", "1\n");
  tree.File("new/a.cpp", "1\n2\n");
  tree.File("new/gen/x.cpp", "2\n");
  PosixFileSystem disk;
  RunOptions options = AllFiles();
  options.fileTypes = {"*.cpp"};
  options.excludes = {"gen"};
  RecordingDiffSink sink;
  RunDiff({&disk, tree.Path("old")}, {&disk, tree.Path("new/")}, options, {}, sink);
  EXPECT_EQ(sink.order, (std::vector<std::string>{"a.cpp"}));
  EXPECT_EQ(Total(sink.files["a.cpp"].lines.added), 1);
}

}  // namespace
}  // namespace tallisk

/*
 * Checks counting at a git revision and comparing two states of a source tree, with the tool run
 * through RunTool and its status, output and messages compared as text. Counts at a revision are
 * held against counts of the same revision extracted to a folder, so the folder count serves as
 * the reference. Comparisons cover two folders, two revisions, and a revision against the work
 * tree. The git tests share a fixture that builds a repository with two commits and an uncommitted
 * change; the folder tests share one that writes an old and a new tree.
 */
#include "app/git_diff_command.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/count_command.h"
#include "app/run_tool.h"
#include "support/git_repo.h"
#include "support/message_language.h"
#include "support/temp_tree.h"

namespace tallisk {
namespace {

using testing::GitRepo;
using testing::TempTree;

using Result = testing::ToolResult;
using testing::RunTool;

// Replaces each occurrence from left to right and goes on behind the inserted text, so a
// replacement that contains the searched text is not replaced again: "aXa" with "a" to "aa" gives
// "aaXaa". The searched text must not be empty, as it would be found at each position and the loop
// would not end.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size()) {
    text.replace(at, from.size(), to);
  }
  return text;
}

// A repository whose last commit but one holds the awkward entries, and whose work tree has
// moved on since.
class GitCountTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Skipping in SetUp also keeps the test body from running.
    if (!testing::HaveGit()) GTEST_SKIP() << "git is not installed";
    repo_.File("main.cpp", "int main() {\n  // start\n  return 0;\n}\n");
    // Carriage returns, a comment over two lines and a last line without an end: two lines of code
    // and two of comment, as the rename test below expects for this file.
    repo_.File("util.h", "#pragma once\r\n/* a\r\n   b */\r\nint f();");
    repo_.File("src/gen/table.cpp", "int t[] = {1, 2};\n\n");
    repo_.File("src/tool.py", "#!/usr/bin/env python3\n'''doc'''\nprint(1)  # x\n");
    repo_.File("src/empty.cpp", "");
    repo_.File(".hidden/x.cpp", "int x;\n");
    repo_.File(".gitignore", "*.log\n");
    repo_.File("kept.log", "tracked though ignored\n");
    repo_.File("notes.txt", "Notes\n\n");
    repo_.Git("add -A");
    // The plain add passes over kept.log because .gitignore matches it. Forced in, it is tracked
    // and so part of the revision.
    repo_.Git("add -f kept.log");
    repo_.Git("commit -q -m one");
    // Must be taken before the second commit, while HEAD is still the first one. Afterwards the
    // same commit is HEAD~1.
    revision_ = repo_.Head();
    repo_.File("main.cpp", "changed in the work tree only\n");
    repo_.File("later.cpp", "int later;\n");
    repo_.CommitAll("two");
    // main.cpp now differs between the first commit, HEAD and the work tree, so a count that reads
    // the wrong one of the three shows up.
    repo_.File("main.cpp", "not committed\n");
  }

  TempTree tree_;
  // Built from tree_, which therefore has to be declared first; it is also destroyed after the
  // repository.
  GitRepo repo_{tree_};
  std::string revision_;
};

// --git REV counts exactly what counting git archive's extraction of REV counts, whatever the
// options and the format.
TEST_F(GitCountTest, CountsWhatTheExtractionOfTheRevisionCounts) {
  // Both prefixes end in a slash, so that swapping one for the other in the output leaves the rest
  // of each path as it is.
  const std::string extracted = repo_.Extract(revision_, "extracted") + "/";
  const std::string root = repo_.Root() + "/";
  const std::vector<std::vector<std::string>> optionSets = {
      {},
      {"--syntax"},
      {"--by-language", "-t", "*"},
      {"--by-type", "-t", "*.cpp", "-t", "*.h", "-t", "*.cpp"},
      {"--exclude", "gen", "-t", "*"},
      {"--exclude", "src/gen/*", "--format", "csv"},
      {"--gitignore", "-t", "*"},
      {"--no-recurse", "-t", "*"},
      {"-s", "int", "-c", "line", "-c", "block", "--no-comment-lines"},
      {"--format", "csv", "--syntax", "-t", "*"},
      {"--format", "json", "--by-language", "-t", "*"},
      {"--format", "json", "--summary", "--by-type"},
      {"--summary", "--format", "csv", "--by-language", "-t", "*"},
      {"-j", "1", "-t", "*.py"},
  };
  // Read as loose objects (through libgit2), then packed as a clone is (read from the pack).
  for (const bool packed : {false, true}) {
    // Packing has to come second: gc moves the loose objects into a pack, and the loose case could
    // not be tested after it.
    if (packed) repo_.Git("gc -q");
    for (const std::vector<std::string>& options : optionSets) {
      std::string shown = packed ? "packed: " : "loose: ";
      for (const std::string& option : options) shown += option + " ";
      SCOPED_TRACE(shown);
      // Both runs get the same options in the same order with the path last; they differ only in
      // --git with its revision and in the path.
      std::vector<std::string> fromTree = {"--git", revision_};
      fromTree.insert(fromTree.end(), options.begin(), options.end());
      fromTree.push_back(root);
      std::vector<std::string> fromFolder = options;
      fromFolder.push_back(extracted);
      const Result tree = RunTool(fromTree);
      const Result folder = RunTool(fromFolder);
      EXPECT_EQ(tree.status, folder.status);
      // The folder's prefix is rewritten to the repository's, after which the two outputs must
      // agree byte for byte.
      EXPECT_EQ(tree.out, Replaced(folder.out, extracted, root));
      EXPECT_EQ(tree.err, "");
    }
  }
  // A folder below the top, and a file, as PATHs.
  const Result below = RunTool({"--git", revision_, "--syntax", root + "src", root + "main.cpp"});
  const Result folder = RunTool({"--syntax", extracted + "src", extracted + "main.cpp"});
  EXPECT_EQ(below.out, Replaced(folder.out, extracted, root));
}

// In a store damaged by hand the lost object is found only when it is read.
TEST_F(GitCountTest, NamesAnObjectLostFromTheStore) {
  std::string blob = repo_.Git("rev-parse HEAD:later.cpp");
  // git ends the id with a line break, which would spoil both the path and the expected message.
  blob.pop_back();
  // A loose object lies in a folder named by the first two digits of its id, in a file named by
  // the rest. The commit and its tree stay intact, so later.cpp is still listed and only reading
  // its content fails.
  std::filesystem::remove(repo_.Path(".git/objects/" + blob.substr(0, 2) + "/" + blob.substr(2)));
  const Result result = RunTool({"--git", "HEAD", "-t", "later.cpp", repo_.Root()});
  EXPECT_EQ(result.status, 2);
  EXPECT_NE(result.err.find("object " + blob + " is missing"), std::string::npos) << result.err;
}

TEST_F(GitCountTest, PassesOverLinksAndNamesTheSubmodulesItDoesNotEnter) {
  std::filesystem::create_symlink("main.cpp", repo_.Path("link.cpp"));
  repo_.Git("add link.cpp");
  // Mode 160000 is git's mode for a submodule entry. Writing it straight into the index needs
  // neither a second repository nor a folder named sub; the commit id merely fills the entry.
  repo_.Git("update-index --add --cacheinfo 160000," + revision_ + ",sub");
  repo_.Git("commit -q -m links");
  const Result result = RunTool({"--git", "HEAD", "--format", "csv", repo_.Root() + "/"});
  // A submodule that is passed over is reported on standard error but does not make the run fail.
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out.find("link.cpp"), std::string::npos);
  EXPECT_NE(result.out.find("later.cpp"), std::string::npos);
  EXPECT_EQ(result.err, "tallisk-count: " + repo_.Root() + "/sub/: submodule, not entered.\n");
}

// Each bad input: one message naming what is wrong, status 2, and nothing on standard output.
TEST_F(GitCountTest, BadInputIsOneMessageAndStatusTwo) {
  const std::string root = repo_.Root() + "/";
  const std::string plain = tree_.Dir("plain");
  tree_.File("new/a.cpp", "1\n");
  // A partial clone without its blobs, which libgit2 cannot fetch.
  repo_.Git("config uploadpack.allowFilter true");
  // Serves only as a folder to run git in; the clones go to its parent, beside it in the temporary
  // tree.
  GitRepo origin(tree_, "unused");
  origin.Git("clone -q --no-checkout --filter=blob:none 'file://" + repo_.Root() + "' ../partial");
  const std::string partial = tree_.Path("partial") + "/";
  // Holds the newest commit alone. That commit still records its parent's id, so HEAD~1 resolves
  // to a known id whose object is missing, which is a different message from an unknown revision.
  origin.Git("clone -q --depth 1 'file://" + repo_.Root() + "' ../shallow");
  const std::string shallow = tree_.Path("shallow") + "/";
  std::string parent = repo_.Git("rev-parse HEAD~1");
  parent.pop_back();
  std::string blob = repo_.Git("rev-parse HEAD:later.cpp");
  blob.pop_back();
  // The message is a part that standard error must contain, not the whole text.
  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  // Where --git is followed by the path alone, the path is taken as the revision, hence "unknown
  // revision". HEAD~99 goes back further than the history does, and tree_'s "none" is not created
  // by the test.
  const std::vector<Case> cases = {
      {{"--git", "HEAD", plain}, plain + ": not a git repository"},
      {{"--git", "no-such-tag", root}, "no-such-tag: unknown revision"},
      {{"--git", "HEAD~99", root}, "HEAD~99: unknown revision"},
      {{"--git", "HEAD", "-t", "later.cpp", partial},
       "object " + blob + " (" + partial + "later.cpp) is missing"},
      {{"--git", "--diff", "HEAD~1", "HEAD", partial}, " is missing from the repository"},
      {{"--git", "HEAD~1", shallow}, "object " + parent + " (HEAD~1) is missing"},
      {{"--git", "HEAD~1", root + "nowhere"}, root + "nowhere: does not exist in the revision"},
      {{"--git", "HEAD", plain}, "not a git repository"},
      {{"--git", "--diff", "HEAD~1", "no-such-tag", root}, "no-such-tag: unknown revision"},
      {{"--diff", tree_.Path("none"), tree_.Path("new")}, tree_.Path("none") + ": "},
      {{"--diff", tree_.Path("new"), tree_.Path("none")}, tree_.Path("none") + ": "},
      {{"--git", "HEAD", "--join", tree_.Path("all.txt"), root}, "--join"},
      {{"--git", root}, "unknown revision"},
      {{"--git"}, "--git needs a REVISION"},
      {{"--diff", tree_.Path("new")}, "without --git, --diff needs two folders"},
  };
  for (const Case& c : cases) {
    std::string shown;
    for (const std::string& arg : c.args) shown += arg + " ";
    SCOPED_TRACE(shown);
    const Result result = RunTool(c.args);
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
    EXPECT_TRUE(result.err.starts_with("tallisk-count: ")) << result.err;
  }
  // The same texts in German under a German locale.
  testing::MessageLanguage german("de");
  EXPECT_NE(RunTool({"--git"}).err.find("--git verlangt eine REVISION"), std::string::npos);
  EXPECT_NE(RunTool({"--git", "HEAD", plain}).err.find("kein git-Repository"), std::string::npos);
  // The refused --join must not have created its output file either.
  EXPECT_FALSE(std::filesystem::exists(tree_.Path("all.txt")));
}

// Two small trees that differ in one file, with one file only in the old tree, one only in the
// new, and one equal in both.
class DiffCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tree_.File("old/a.cpp", "int a;\n// note\n\nint b;\n");
    tree_.File("old/gone.py", "x = 1\n");
    tree_.File("old/same.dat", "same\n");  // of no known language
    // Against the old a.cpp, "int a;" and the empty line are the same, the comment and "int b;"
    // are modified, and "int d;" is added: 2 the same, 2 modified, 1 added.
    tree_.File("new/a.cpp", "int a;\n/* new */\n\nint c;\nint d;\n");
    tree_.File("new/added.cpp", "\n");
    tree_.File("new/same.dat", "same\n");
  }
  // The extra arguments follow the two folders, so a bare name among them becomes a third path.
  Result Diff(std::vector<std::string> more) {
    std::vector<std::string> args = {"--diff", tree_.Path("old"), tree_.Path("new")};
    args.insert(args.end(), more.begin(), more.end());
    return RunTool(args);
  }
  TempTree tree_;
};

TEST_F(DiffCommandTest, ReportsTheChangedFilesAndATablePerLanguage) {
  const Result result = Diff({});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.err, "");
  // same.dat is unchanged, so it is not listed, and having no known language it gets no rows of
  // its own. It still enters the total: the 2 unchanged lines of code are one from C++ and its
  // single line.
  EXPECT_EQ(result.out,
            "a.cpp (geändert: 2 gleich, 2 geändert, 1 hinzugefügt, 0 entfernt)\n"
            "added.cpp (hinzugefügt: 0 gleich, 0 geändert, 1 hinzugefügt, 0 entfernt)\n"
            "gone.py (entfernt: 0 gleich, 0 geändert, 0 hinzugefügt, 1 entfernt)\n"
            "\n"
            "Änderungen je Sprache:\n"
            "\n"
            "Sprache  Stand        Dateien  Leerzeilen  Kommentare  Code\n"
            "C++      gleich             0           1           0     1\n"
            "         geändert           1           0           1     1\n"
            "         hinzugefügt        1           1           0     1\n"
            "         entfernt           0           0           0     0\n"
            "Python   gleich             0           0           0     0\n"
            "         geändert           0           0           0     0\n"
            "         hinzugefügt        0           0           0     0\n"
            "         entfernt           1           0           0     1\n"
            "Gesamt   gleich             1           1           0     2\n"
            "         geändert           1           0           1     1\n"
            "         hinzugefügt        1           1           0     1\n"
            "         entfernt           1           0           0     1\n");
}

TEST_F(DiffCommandTest, CsvHasARecordPerFileAndWithSummaryOnePerLanguage) {
  // After the binary flag come four groups of code, comment and blank. For a.cpp they read 1,0,1
  // the same, 1,1,0 modified, 1,0,0 added and 0,0,0 removed; the last field stays empty because
  // the file was not moved.
  EXPECT_EQ(Diff({"--format", "csv", "-t", "*.cpp"}).out,
            "state,path,language,binary,same_code,same_comment,same_blank,modified_code,"
            "modified_comment,modified_blank,added_code,added_comment,added_blank,removed_code,"
            "removed_comment,removed_blank,old_path\n"
            "modified,a.cpp,C++,0,1,0,1,1,1,0,1,0,0,0,0,0,\n"
            "added,added.cpp,C++,0,0,0,0,0,0,0,0,0,1,0,0,0,\n");
  // The row with an empty language is the total. It equals the C++ row because the type filter
  // leaves no other language.
  const Result summary = Diff({"--format", "csv", "--summary", "-t", "*.cpp"});
  EXPECT_EQ(summary.out,
            "language,same_files,modified_files,added_files,removed_files,same_code,same_comment,"
            "same_blank,modified_code,modified_comment,modified_blank,added_code,added_comment,"
            "added_blank,removed_code,removed_comment,removed_blank\n"
            "C++,0,1,1,0,1,0,1,1,1,0,1,0,1,0,0,0\n"
            ",0,1,1,0,1,0,1,1,1,0,1,0,1,0,0,0\n");
}

TEST_F(DiffCommandTest, JsonHoldsTheFilesAndTheTotals) {
  const Result result = Diff({"--format", "json", "-t", "*.py"});
  // The folder paths are put into the expected text as they are, so the test relies on a temporary
  // path that needs no JSON escaping.
  EXPECT_EQ(result.out,
            "{\n  \"old\": \"" + tree_.Path("old") + "\",\n  \"new\": \"" + tree_.Path("new") +
                "\",\n  \"files\": [\n"
                "    {\"path\":\"gone.py\",\"state\":\"removed\",\"language\":\"Python\","
                "\"binary\":false,\"same\":{\"code\":0,\"comment\":0,\"blank\":0},"
                "\"modified\":{\"code\":0,\"comment\":0,\"blank\":0},"
                "\"added\":{\"code\":0,\"comment\":0,\"blank\":0},"
                "\"removed\":{\"code\":1,\"comment\":0,\"blank\":0}}\n"
                "  ],\n  \"totals\": {\"files\":{\"same\":0,\"modified\":0,\"added\":0,"
                "\"removed\":1},\"same\":{\"code\":0,\"comment\":0,\"blank\":0},"
                "\"modified\":{\"code\":0,\"comment\":0,\"blank\":0},"
                "\"added\":{\"code\":0,\"comment\":0,\"blank\":0},"
                "\"removed\":{\"code\":1,\"comment\":0,\"blank\":0},\"languages\":["
                "{\"language\":\"Python\",\"files\":{\"same\":0,\"modified\":0,\"added\":0,"
                "\"removed\":1},\"same\":{\"code\":0,\"comment\":0,\"blank\":0},"
                "\"modified\":{\"code\":0,\"comment\":0,\"blank\":0},"
                "\"added\":{\"code\":0,\"comment\":0,\"blank\":0},"
                "\"removed\":{\"code\":1,\"comment\":0,\"blank\":0}}]}\n}\n");
}

TEST_F(DiffCommandTest, OptionsThatDoNotApplyAreRefused) {
  // The first element spells out its type because the list's element type cannot be deduced from
  // bare braces.
  for (const std::vector<std::string>& more :
       {std::vector<std::string>{"--by-type"}, {"-s", "x"}, {"--join", "x.txt"}, {"src"}}) {
    const Result result = Diff(more);
    EXPECT_EQ(result.status, 2) << more[0];
    EXPECT_EQ(result.out, "");
  }
  // Without a comparison, --find-renames is refused as well.
  EXPECT_EQ(RunTool({"--find-renames", tree_.Path("new")}).status, 2);
}

// Between two revisions --find-renames takes git's rename detection: a file moved and changed
// is compared with what it was; a file moved unchanged is the same file.
TEST_F(GitCountTest, FindsTheFilesMovedAsGitDoes) {
  std::string text;
  for (int i = 0; i < 10; ++i) text += "int v" + std::to_string(i) + ";\n";
  repo_.File("src/old.cpp", text);
  repo_.File("src/kept.h", "int k;\n");
  // Also commits the pending main.cpp, so that file is the same in both revisions compared below.
  repo_.CommitAll("before");
  std::filesystem::remove(repo_.Path("src/old.cpp"));
  std::filesystem::remove(repo_.Path("src/kept.h"));
  // Changes one line of ten. The other nine keep the files 90 percent alike, well above the 50
  // percent git asks for by default to call it a rename.
  text.replace(text.find("v3"), 2, "w3");
  repo_.File("lib/new.cpp", text);
  repo_.File("lib/kept.h", "int k;\n");
  repo_.CommitAll("moved");
  const std::vector<std::string> options = {"--git",    "--diff", "HEAD~1",    "HEAD",
                                            "-t",       "*.cpp",  "-t",        "*.h",
                                            "--format", "csv",    repo_.Root()};
  std::vector<std::string> renames = options;
  renames.insert(renames.begin(), "--find-renames");
  // Rows follow the new paths, and only the two moved files fill old_path. The changed one has 9
  // lines the same and 1 modified. The file below .hidden matches *.cpp and yet has no row.
  EXPECT_EQ(RunTool(renames).out,
            "state,path,language,binary,same_code,same_comment,same_blank,modified_code,"
            "modified_comment,modified_blank,added_code,added_comment,added_blank,removed_code,"
            "removed_comment,removed_blank,old_path\n"
            "same,later.cpp,C++,0,1,0,0,0,0,0,0,0,0,0,0,0,\n"
            "same,lib/kept.h,C,0,1,0,0,0,0,0,0,0,0,0,0,0,src/kept.h\n"
            "modified,lib/new.cpp,C++,0,9,0,0,1,0,0,0,0,0,0,0,0,src/old.cpp\n"
            "same,main.cpp,C++,0,1,0,0,0,0,0,0,0,0,0,0,0,\n"
            "same,src/empty.cpp,C++,0,0,0,0,0,0,0,0,0,0,0,0,0,\n"
            "same,src/gen/table.cpp,C++,0,1,0,1,0,0,0,0,0,0,0,0,0,\n"
            "same,util.h,C,0,2,2,0,0,0,0,0,0,0,0,0,0,\n");
  // git sees the same pair; it counts the modified line as one added and one removed.
  EXPECT_EQ(repo_.Git("diff -M --numstat HEAD~1 HEAD -- lib/new.cpp src/old.cpp"),
            "1\t1\tsrc/old.cpp => lib/new.cpp\n");
  // Without it, the moved files are removed and added.
  EXPECT_NE(RunTool(options).out.find("removed,src/old.cpp,"), std::string::npos);
}

// --git --diff with one revision compares it with the work tree below PATH.
TEST_F(GitCountTest, ComparesARevisionWithTheWorkTree) {
  const Result result =
      RunTool({"--git", "--diff", "HEAD", "--format", "csv", "-t", "*.cpp", repo_.Root()});
  EXPECT_EQ(result.status, 0) << result.err;
  // One line of code modified: the committed text of main.cpp against the uncommitted one that
  // SetUp leaves on disk.
  EXPECT_NE(result.out.find("modified,main.cpp,C++,0,0,0,0,1,0,0,0,0,0,0,0,0,\n"),
            std::string::npos)
      << result.out;
}

}  // namespace
}  // namespace tallisk

/*
 * Checks how a list of paths is split into entries, and how the tool counts the files that such a
 * list names. The first tests drain a FileList directly; the fixture tests write a small tree and
 * a list of its paths, start the tool through RunTool and search its status and output.
 */
#include "app/file_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/run_tool.h"
#include "platform/io_error.h"
#include "support/temp_tree.h"

namespace tallisk {
namespace {

using testing::RunTool;
using testing::TextLines;

std::vector<std::string> Entries(const std::string& name, char separator) {
  FileList list(name, separator);
  std::vector<std::string> entries;
  for (std::string path; list.Next(path);) entries.push_back(path);
  return entries;
}

TEST(FileListTest, ReadsLinesOrNulEndedEntriesAndPassesOverEmptyOnes) {
  testing::TempTree tree;
  const std::string lines = tree.File("lines", "a.cpp\n\nsub/b c.h\nlast");
  EXPECT_EQ(Entries(lines, '\n'), (std::vector<std::string>{"a.cpp", "sub/b c.h", "last"}));
  // The length of 13 is given because a plain literal would end at its first NUL. The line break
  // in the first name belongs to the name here, as only NUL separates.
  const std::string nul = tree.File("nul", std::string("a\nb.cpp\0\0c.h\0", 13));
  EXPECT_EQ(Entries(nul, '\0'), (std::vector<std::string>{"a\nb.cpp", "c.h"}));
  EXPECT_EQ(Entries(tree.File("empty"), '\n'), std::vector<std::string>{});
}

TEST(FileListTest, AListThatCannotBeOpenedNamesItself) {
  try {
    FileList list("/nonexistent/list", '\n');
    // Reached only when the constructor does not throw, so an open that succeeds cannot pass
    // unnoticed.
    ADD_FAILURE() << "opened";
  } catch (const IoError& e) {
    EXPECT_EQ(e.code(), 2);
    EXPECT_EQ(e.path(), "/nonexistent/list");
  }
}

class FilesFromTest : public ::testing::Test {
 protected:
  FilesFromTest() {
    tree.File("z.cpp", "int z;\n");
    tree.File("a.py", "x = 1\n\n");
    tree.File("vendor/v.cpp", "int v;\n");
    tree.File("odd\nname.h", "int o;\n");
    // NUL ends each entry because one name holds a line break. The order is not alphabetical, so a
    // sorted run would fail the order test.
    list = tree.File("list", std::string(Path("z.cpp") + '\0' + Path("a.py") + '\0' +
                                         Path("vendor/v.cpp") + '\0' + Path("odd\nname.h") + '\0'));
  }
  std::string Path(const std::string& name) const { return tree.Path(name); }
  testing::TempTree tree;
  std::string list;
};

// The files are counted in the order listed, whatever their types, as one run with one summary.
TEST_F(FilesFromTest, CountsTheFilesInTheOrderGivenAsOneRun) {
  const testing::ToolResult r = RunTool({"--files0-from", list});
  ASSERT_EQ(r.status, kExitOk) << r.err;
  const std::vector<std::string> lines = TextLines(r.out);
  // Fatal, since the indexing below would otherwise run past the end.
  ASSERT_GE(lines.size(), 7u) << r.out;
  EXPECT_EQ(lines[0], "Dateien aus " + list);
  // rfind with position 0 can match at the start only, which makes this a prefix test.
  EXPECT_EQ(lines[2].rfind(Path("z.cpp") + " (1 Zeilen", 0), 0u) << r.out;
  EXPECT_EQ(lines[3].rfind(Path("a.py") + " (2 Zeilen", 0), 0u) << r.out;
  EXPECT_EQ(lines[4].rfind(Path("vendor/v.cpp") + " (", 0), 0u) << r.out;
  EXPECT_NE(r.out.find("\n4 Dateien gesamt\n"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("Suche "), std::string::npos);
}

// The options that apply to files apply to the listed ones: types when given, extensions,
// languages and excludes, as a walk would.
TEST_F(FilesFromTest, TheFileOptionsChooseAmongTheListedFiles) {
  const auto counted = [this](std::vector<std::string> args) {
    args.insert(args.end(), {"--format", "csv", "--files0-from", list});
    const testing::ToolResult r = RunTool(args);
    EXPECT_EQ(r.status, kExitOk) << r.err;
    std::vector<std::string> names;
    for (const std::string& line : TextLines(r.out)) {
      // Takes the path out of a row whose first field is empty: for ",a.py,..." the second comma
      // is at 5, so four characters from 1 give "a.py". A path holding a comma would be cut short.
      if (line.starts_with(",")) names.push_back(line.substr(1, line.find(',', 1) - 1));
    }
    return names;
  };
  EXPECT_EQ(counted({"-t", "*.py"}), std::vector<std::string>{Path("a.py")});
  // The language leaves both .cpp files, and the excluded folder then drops vendor/v.cpp.
  EXPECT_EQ(counted({"-l", "C++", "--exclude-dir", "vendor"}),
            std::vector<std::string>{Path("z.cpp")});
  const testing::ToolResult odd = RunTool({"--exclude-ext", "py,cpp", "--files0-from", list});
  EXPECT_NE(odd.out.find(Path("odd\nname.h") + " ("), std::string::npos) << odd.out;
  EXPECT_NE(odd.out.find("\n1 Dateien gesamt\n"), std::string::npos) << odd.out;
}

TEST_F(FilesFromTest, AListedFileThatIsMissingIsAnErrorOfTheRun) {
  const std::string missing =
      tree.File("missing-list", Path("gone.cpp") + "\n" + Path("z.cpp") + "\n");
  // --keep-going lets z.cpp still be counted after gone.cpp fails, hence a total of 1 beside an
  // error status.
  const testing::ToolResult r = RunTool({"--keep-going", "--summary", "--files-from", missing});
  EXPECT_EQ(r.status, kExitError);
  EXPECT_EQ(r.err, "tallisk-count: " + Path("gone.cpp") + ": File not found.\n");
  EXPECT_NE(r.out.find("\n1 Dateien gesamt\n"), std::string::npos) << r.out;
  // A list that cannot be opened is a usage error, unlike a missing file named in it.
  const testing::ToolResult unlisted = RunTool({"--files-from", Path("no-such-list")});
  EXPECT_EQ(unlisted.status, kExitUsage);
  EXPECT_EQ(unlisted.err, "tallisk-count: " + Path("no-such-list") + ": File not found.\n");
}

}  // namespace
}  // namespace tallisk

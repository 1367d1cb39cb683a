/*
 * Checks the escaping of names for Markdown table cells and the tables that --format markdown
 * prints for files, totals and keys. The fixture's tests run the tool on two small files and
 * compare the output, passing the temporary path through MarkdownCell where whole file rows are
 * expected.
 */
#include "app/markdown_printer.h"

#include <gtest/gtest.h>

#include <string>

#include "app/run_tool.h"
#include "support/temp_tree.h"

namespace tallisk {
namespace {

using testing::RunTool;

// Line ends become character references because a real one would end the table row. An ampersand
// is escaped even where it begins an entity, so "&amp;" shows as those five characters.
TEST(MarkdownPrinterTest, CellsShowNamesAsTheyAre) {
  const std::pair<std::string, std::string> cases[] = {
      {"src/main.cpp", "src/main.cpp"},  // control: nothing to escape
      {"a|b.cpp", "a\\|b.cpp"},
      {"*bold*_it_.h", "\\*bold\\*\\_it\\_.h"},
      {"`code`[link](x)", "\\`code\\`\\[link\\](x)"},
      {"<b>&amp;", "\\<b\\>&amp;amp;"},
      {"back\\slash~", "back\\\\slash\\~"},
      {"two\nlines\r", "two&#10;lines&#13;"},
      {"", ""},
  };
  for (const auto& [name, cell] : cases) EXPECT_EQ(MarkdownCell(name), cell) << name;
}

class MarkdownFormatTest : public ::testing::Test {
 protected:
  MarkdownFormatTest() {
    // Three lines and 13 bytes, but 10 characters, since line ends count as bytes only.
    tree.File("a.cpp", "// c\n\nx = 1;\n");
    // The name needs a file system that allows a bar and a star.
    tree.File("b|*.h", "y\n");
  }
  testing::TempTree tree;
};

TEST_F(MarkdownFormatTest, FilesAreOneTableEndingInTheTotals) {
  // With -c line the comment in a.cpp is counted; the summaries below run without it and show 0.
  const testing::ToolResult r =
      RunTool({"--format", "markdown", "-c", "line", "-t", "*.cpp", "-t", "*.h", tree.Root()});
  ASSERT_EQ(r.status, kExitOk) << r.err;
  const std::string root = MarkdownCell(tree.Root() + "/");
  EXPECT_EQ(r.out,
            "| type | path | lines | chars | bytes | comments | hits | blanks |\n"
            "| --- | --- | ---: | ---: | ---: | ---: | ---: | ---: |\n"
            "| \\*.cpp | " +
                root +
                "a.cpp | 3 | 10 | 13 | 1 | 0 | 1 |\n"
                "| \\*.h | " +
                root +
                "b\\|\\*.h | 1 | 1 | 2 | 0 | 0 | 0 |\n"
                "| **total** |  | 4 | 11 | 15 | 1 | 0 | 1 |\n");
}

TEST_F(MarkdownFormatTest, SyntaxAddsLanguageAndCode) {
  const testing::ToolResult r =
      RunTool({"--format", "markdown", "--syntax", "-t", "*.cpp", tree.Root()});
  ASSERT_EQ(r.status, kExitOk) << r.err;
  EXPECT_NE(r.out.find("| blanks | language | code |\n"), std::string::npos) << r.out;
  // Here the comment is found without -c, through --syntax.
  EXPECT_NE(r.out.find("a.cpp | 3 | 10 | 13 | 1 | 0 | 1 | C++ | 1 |\n"), std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("| **total** |  | 3 | 10 | 13 | 1 | 0 | 1 |  | 1 |\n"), std::string::npos)
      << r.out;
}

TEST_F(MarkdownFormatTest, SummaryPrintsTheTotalsPerKey) {
  EXPECT_EQ(RunTool({"--format", "markdown", "--summary", "-t", "*.cpp", tree.Root()}).out,
            "| files | lines | chars | bytes | comments | hits | blanks |\n"
            "| ---: | ---: | ---: | ---: | ---: | ---: | ---: |\n"
            "| 1 | 3 | 10 | 13 | 0 | 0 | 1 |\n");
  // a.cpp matches both *.cpp and ?.cpp and appears in both rows, but the total takes it once: 2
  // files and 4 lines, not 3 and 7.
  EXPECT_EQ(RunTool({"--format", "markdown", "--summary", "--by-type", "-t", "*.cpp", "-t", "*.h",
                     "-t", "?.cpp", tree.Root()})
                .out,
            "| type | files | lines | chars | bytes | comments | hits | blanks |\n"
            "| --- | ---: | ---: | ---: | ---: | ---: | ---: | ---: |\n"
            "| \\*.cpp | 1 | 3 | 10 | 13 | 0 | 0 | 1 |\n"
            "| \\*.h | 1 | 1 | 1 | 2 | 0 | 0 | 0 |\n"
            "| ?.cpp | 1 | 3 | 10 | 13 | 0 | 0 | 1 |\n"
            "| **total** | 2 | 4 | 11 | 15 | 0 | 0 | 1 |\n");
}

TEST_F(MarkdownFormatTest, AFullRunAddsTheTablesPerKeyAfterAnEmptyLine) {
  const testing::ToolResult r =
      RunTool({"--format", "markdown", "--by-language", "-t", "*.cpp", tree.Root()});
  ASSERT_EQ(r.status, kExitOk) << r.err;
  // Without the empty line, Markdown would read the second header as another row of the first
  // table.
  EXPECT_NE(r.out.find(" |\n\n| language | files | lines | chars | bytes | comments | hits | "
                       "blanks | code |\n"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("\n| C++ | 1 | 3 | 10 | 13 | 1 | 0 | 1 | 1 |\n"), std::string::npos)
      << r.out;
}

}  // namespace
}  // namespace tallisk

#include "app/html_printer.h"

#include <gtest/gtest.h>

#include <string>

#include "app/run_tool.h"
#include "app/structured_reader.h"
#include "support/temp_tree.h"

namespace tallisk {
namespace {

using testing::RunTool;

TEST(HtmlPrinterTest, TextIsEscapedAndStaysUtf8) {
  const std::pair<std::string, std::string> cases[] = {
      {"src/main.cpp", "src/main.cpp"},  // control
      {"<script>&\"'", "&lt;script&gt;&amp;&quot;&#39;"},
      {"Größe", "Größe"},
      {"bad\xFF\xC3", "bad\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"ctl\x01", "ctl\xEF\xBF\xBD"},
  };
  for (const auto& [text, html] : cases) EXPECT_EQ(HtmlText(text), html) << text;
}

// The page as Python's html.parser reads it, through html_check.py: its table rows, cell by
// cell, and the number of bars; nothing when the page is not well formed or not self-contained.
std::optional<std::string> CheckedPage(const std::string& page) {
  testing::TempTree scratch;
  const std::string file = scratch.File("page.html", page);
  return testing::Capture("'" TALLISK_PYTHON3 "' '" TALLISK_TESTS_APP_DIR "/html_check.py' '" +
                          file + "'");
}

TEST(HtmlPrinterTest, IsOneWellFormedPageWithTablesAndAChart) {
  testing::TempTree tree;
  tree.File("a.py", "# c\n\nx = 1\ny = 2\n");
  tree.File("b<&>\"'.cpp", "int x;\n// c\n");
  tree.File("c.cpp", "int y;\n");
  tree.File("bad\xFF.cpp", "z;\n");
  tree.File("notes.qqz", "text\n");  // of no known language
  const testing::ToolResult r = RunTool({"--format", "html", "-t", "*.cpp", "-t", "*.py", "-t",
                                         "*.qqz", "-t", "?.cpp", tree.Root() + "/"});
  ASSERT_EQ(r.status, kExitOk) << r.err;
  EXPECT_EQ(r.out.rfind("<!DOCTYPE html>\n", 0), 0u);
  const std::optional<std::string> read = CheckedPage(r.out);
  ASSERT_TRUE(read) << r.out;
  const std::string root = tree.Root() + "/";
  // The file rows, each file once in walk order, then the languages by code lines, the files
  // of no known language, the total, and a bar for each kind of line of each language.
  EXPECT_EQ(*read, "path\tlanguage\tcode\tcomments\tblanks\tlines\tbytes\n" + root +
                       "b<&>\"'.cpp\tC++\t1\t1\t0\t2\t12\n" + root +
                       "bad\xEF\xBF\xBD.cpp\tC++\t1\t0\t0\t1\t3\n" + root +
                       "c.cpp\tC++\t1\t0\t0\t1\t7\n" + root + "a.py\tPython\t2\t1\t1\t4\t17\n" +
                       root +
                       "notes.qqz\t\t0\t0\t0\t1\t5\n"
                       "language\tfiles\tcode\tcomments\tblanks\tlines\tbytes\n"
                       "C++\t3\t3\t1\t0\t4\t22\n"
                       "Python\t1\t2\t1\t1\t4\t17\n"
                       "no known language\t1\t0\t0\t0\t1\t5\n"
                       "total\t5\t5\t2\t1\t9\t44\n"
                       "svg 5\n");
}

TEST(HtmlPrinterTest, SummaryLeavesTheFilesOutAndAJoinIsRefused) {
  testing::TempTree tree;
  tree.File("a.cpp", "int x;\n");
  const testing::ToolResult r = RunTool({"--format", "html", "--summary", tree.Root()});
  ASSERT_EQ(r.status, kExitOk) << r.err;
  EXPECT_EQ(CheckedPage(r.out),
            "language\tfiles\tcode\tcomments\tblanks\tlines\tbytes\n"
            "C++\t1\t1\t0\t0\t1\t7\n"
            "total\t1\t1\t0\t0\t1\t7\n"
            "svg 1\n");
  const testing::ToolResult join =
      RunTool({"--format", "html", "--join", tree.Path("all.txt"), tree.Root()});
  EXPECT_EQ(join.status, kExitUsage);
  EXPECT_EQ(testing::TextLines(join.err).front(),
            "tallisk-count: --format html applies to a count only, not to --join");
}

}  // namespace
}  // namespace tallisk

/*
 * Checks how comma lists, language names and folder paths in option values decide which files are
 * counted. The first tests call the parsing functions directly; the rest run the whole tool.
 * Filter cases share a fixture whose tree is counted in csv, from which the paths are read back
 * and compared in walk order. Bad values are run without a tree, since they must end in a usage
 * error with nothing on standard output.
 */
#include "app/file_filters.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/run_tool.h"
#include "support/temp_tree.h"

namespace tallisk {
namespace {

using testing::RunTool;
using testing::TextLines;

// A value with n commas gives n + 1 items, so even the empty string gives one empty item. Dropping
// empty items would hide the slip in "c,,h", which the tool has to refuse.
TEST(FileFiltersTest, CommaItemsKeepEmptyItems) {
  EXPECT_EQ(CommaItems("c,h,cpp"), (std::vector<std::string>{"c", "h", "cpp"}));
  EXPECT_EQ(CommaItems("c"), std::vector<std::string>{"c"});
  EXPECT_EQ(CommaItems("c,,"), (std::vector<std::string>{"c", "", ""}));
  EXPECT_EQ(CommaItems(""), std::vector<std::string>{""});
}

// Equal pointers mean that both spellings reach the same entry. The null check comes first because
// two failed lookups would compare equal as well.
TEST(FileFiltersTest, LanguagesAreNamedInAnyCase) {
  ASSERT_NE(LanguageNamed("C++"), nullptr);
  EXPECT_EQ(LanguageNamed("c++"), LanguageNamed("C++"));
  EXPECT_EQ(LanguageNamed("PYTHON")->name, "Python");
  EXPECT_EQ(LanguageNamed("Klingon"), nullptr);
  EXPECT_EQ(LanguageNamed(""), nullptr);
}

// Any number of leading "./" becomes a single "/", which ties the pattern to the top of the walked
// directory, and a trailing slash stays. ".hidden" only starts with a dot and is left alone.
TEST(FileFiltersTest, ALeadingDotSlashIsTheWalkedDirectory) {
  EXPECT_EQ(ExcludeBelowWalkedDirectory("./build"), "/build");
  EXPECT_EQ(ExcludeBelowWalkedDirectory("././src/gen/"), "/src/gen/");
  EXPECT_EQ(ExcludeBelowWalkedDirectory("build"), "build");
  EXPECT_EQ(ExcludeBelowWalkedDirectory(".hidden"), ".hidden");
}

// A tree of several extensions and languages, with folders named build and vendor at the top
// and deeper down.
class PeerOptionsTest : public ::testing::Test {
 protected:
  PeerOptionsTest() {
    for (const char* name : {"a.c", "b.H", "c.cpp", "d.py", "e.pas", "lib.inc", "Makefile",
                             "build/x.c", "vendor/y.c", "src/build/z.c", "src/w.cpp"}) {
      tree.File(name, "x\n");
    }
  }
  // The files that a csv run with `args` counts, below the root, in walk order.
  std::vector<std::string> Counted(std::vector<std::string> args) const {
    // Options come before the path here, and csv is forced because the paths are cut out of its
    // rows.
    args.insert(args.end(), {"--format", "csv", tree.Root() + "/"});
    const testing::ToolResult r = RunTool(args);
    EXPECT_EQ(r.status, kExitOk) << r.err;
    std::vector<std::string> files;
    for (const std::string& line : TextLines(r.out)) {
      // The header row does not contain the root and is skipped. In the other rows the path runs
      // from one character past the root, the slash, to the next comma, so file names in this tree
      // must not contain a comma.
      const std::size_t start = line.find(tree.Root());
      if (start == std::string::npos) continue;
      const std::size_t from = start + tree.Root().size() + 1;
      files.push_back(line.substr(from, line.find(',', from) - from));
    }
    return files;
  }
  testing::TempTree tree;
};

struct FilterCase {
  // Becomes part of the test's name, where GoogleTest allows only letters, digits and underscores.
  const char* name;
  std::vector<std::string> args;
  std::vector<std::string> counted;
};

// Joins the fixture with the parameter, so each case gets its own tree and can use Counted.
class PeerOptionsCases : public PeerOptionsTest,
                         public ::testing::WithParamInterface<FilterCase> {};

TEST_P(PeerOptionsCases, CountTheFilesTheyName) {
  EXPECT_EQ(Counted(GetParam().args), GetParam().counted);
}

// The lists are compared in order. Default types are walked one after the other, so b.H comes
// after src/w.cpp, while extensions make one walk sorted by path. Extensions narrow -t: "*.c*"
// also matches a.c, but cpp leaves only c.cpp and src/w.cpp. A bare folder name excludes at any
// depth, whereas "./build" removes build/x.c and keeps src/build/z.c.
INSTANTIATE_TEST_SUITE_P(
    Lists, PeerOptionsCases,
    ::testing::Values(FilterCase{"Control", {}, {"c.cpp", "src/w.cpp", "b.H"}},
                      FilterCase{"IncludeExtInAnyCase",
                                 {"--include-ext", "C,h"},
                                 {"a.c", "b.H", "build/x.c", "src/build/z.c", "vendor/y.c"}},
                      FilterCase{"IncludeExtRepeatedAndWithDots",
                                 {"--include-ext", ".py", "--include-ext", "*.pas"},
                                 {"d.py", "e.pas"}},
                      FilterCase{"IncludeExtOnTopOfTypes",
                                 {"-t", "*.c*", "--include-ext", "cpp"},
                                 {"c.cpp", "src/w.cpp"}},
                      FilterCase{"ExcludeExt",
                                 {"-t", "*", "--exclude-ext", "c,CPP,inc,h"},
                                 {"d.py", "e.pas", "Makefile"}},
                      FilterCase{"ExcludeDirByNameAtAnyDepth",
                                 {"--include-ext", "c", "--exclude-dir", "build,vendor"},
                                 {"a.c"}},
                      FilterCase{"ExcludeDirByPath",
                                 {"--include-ext", "c", "--exclude-dir", "./build", "--exclude-dir",
                                  "src/build/"},
                                 {"a.c", "vendor/y.c"}},
                      FilterCase{"ExcludeBelowTheWalkedDirectory",
                                 {"--include-ext", "c", "--exclude", "./build"},
                                 {"a.c", "src/build/z.c", "vendor/y.c"}},
                      // lib.inc holds no Pascal: its content decides that .inc is not Pascal here.
                      FilterCase{"LanguagesInAnyCase", {"-l", "python,PASCAL"}, {"d.py", "e.pas"}},
                      FilterCase{"LanguageByWholeName", {"--languages", "Makefile"}, {"Makefile"}},
                      FilterCase{
                          "ForcedLanguageChoosesFiles",
                          {"-l", "C", "--force-lang", "inc=C", "--exclude-dir", "build,vendor,src"},
                          {"a.c", "lib.inc"}}),  // .H is C++
    [](const auto& info) { return std::string(info.param.name); });

// Read as Python, the # line is a comment and the other is code: 2 lines, 18 characters, 20 bytes,
// 1 comment, 1 code. The extension is given as TXT to show that its case does not matter.
TEST_F(PeerOptionsTest, ForcedLanguageReadsTheFileInIt) {
  tree.File("conf.txt", "# a comment\nkey = 1\n");
  const testing::ToolResult r = RunTool(
      {"--syntax", "--force-lang", "TXT=python", "-t", "*.txt", "--format", "csv", tree.Root()});
  ASSERT_EQ(r.status, kExitOk) << r.err;
  EXPECT_NE(r.out.find("conf.txt,2,18,20,1,0,0,Python,1,false\n"), std::string::npos) << r.out;
}

// A "," in a value that takes one mask is a habit of other counters; it is named when the
// value matches nothing, and the run is as asked for.
TEST_F(PeerOptionsTest, ACommaThatMatchesNothingIsNamed) {
  const testing::ToolResult r = RunTool({"-t", "*.c,*.h", "-t", "*.py", "--exclude", "build,vendor",
                                         "--summary", "--format", "csv", tree.Root()});
  EXPECT_EQ(r.status, kExitOk);
  // Only d.py is counted, through the second mask. The warnings go to standard error alone, so the
  // csv stays readable for a program and the status stays kExitOk.
  EXPECT_EQ(r.out, "files,lines,chars,bytes,comments,hits,blanks\n1,1,1,2,0,0,0\n");
  EXPECT_EQ(TextLines(r.err),
            (std::vector<std::string>{
                "tallisk-count: warning: --type \"*.c,*.h\" matched nothing; it holds a \",\", "
                "but --type takes one mask: give each mask its own --type",
                "tallisk-count: warning: --exclude \"build,vendor\" matched nothing; it holds a "
                "\",\", but --exclude takes one mask: give each mask its own --exclude"}));
  // A value with a comma that matches is meant so.
  tree.File("x,y.c", "x\n");
  // Gives --exclude "skip,me" something to match; without this folder the value would match
  // nothing and be warned about.
  tree.File("skip,me/x,y.c", "x\n");
  const testing::ToolResult matched =
      RunTool({"-t", "x,y.c", "--exclude", "skip,me", "--summary", tree.Root()});
  EXPECT_EQ(matched.err, "");
}

// message is the part between the tool's name and the line pointing to --help, both of which the
// test adds.
struct BadValue {
  const char* name;
  std::vector<std::string> args;
  std::string message;
};

class PeerOptionsBadValues : public ::testing::TestWithParam<BadValue> {};

// One line that says what is wrong, one that says where the help is; status 2.
TEST_P(PeerOptionsBadValues, AreUsageErrors) {
  const testing::ToolResult r = RunTool(GetParam().args);
  EXPECT_EQ(r.status, kExitUsage);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "tallisk-count: " + GetParam().message +
                       "\nTry 'tallisk-count --help' for more information.\n");
}

// An unknown language is quoted alone, Klingon out of "C++,Klingon", while an empty item has
// nothing to quote, so there the whole value is shown.
INSTANTIATE_TEST_SUITE_P(
    Values, PeerOptionsBadValues,
    ::testing::Values(BadValue{"UnknownLanguage",
                               {"-l", "C++,Klingon"},
                               "unknown language for --languages: \"Klingon\""},
                      BadValue{"EmptyExtension",
                               {"--include-ext", "c,,h"},
                               "--include-ext takes extensions separated by commas, not \"c,,h\""},
                      BadValue{"EmptyFolder",
                               {"--exclude-dir", "build,"},
                               "--exclude-dir takes folders separated by commas, not \"build,\""},
                      BadValue{"ForcedWithoutLanguage",
                               {"--force-lang", "inc"},
                               "--force-lang takes EXT=LANGUAGE (inc=Pascal), not \"inc\""},
                      BadValue{"ForcedToAnUnknownLanguage",
                               {"--force-lang", "inc=Klingon"},
                               "unknown language for --force-lang: \"Klingon\""},
                      BadValue{"UniqueOfAJoin",
                               {"--unique", "--join", "all.txt"},
                               "--unique applies to a count only, not to --join"},
                      BadValue{"UnknownOption",
                               {"--include-extension", "c"},
                               "unknown option: --include-extension"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tallisk

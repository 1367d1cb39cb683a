#include "core/diff/file_diff.h"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>

#include "core/syntax/line_kind_list.h"
#include "support/command_output.h"
#include "support/temp_tree.h"

namespace tallisk {
namespace {

using testing::CommandOutput;
using testing::TempTree;

struct PairCase {
  const char* name;
  std::optional<std::string> before, after;  // none: the file is not there
  DiffState state;
  bool binary = false;
};

void PrintTo(const PairCase& pair, std::ostream* out) {
  *out << pair.name;
}

// Lines added and removed as git diff --no-index --numstat counts them; -1 for a binary file.
std::pair<long, long> GitNumStat(const TempTree& tree, const PairCase& pair) {
  const std::string before = pair.before ? tree.File("old", *pair.before) : "/dev/null";
  const std::string after = pair.after ? tree.File("new", *pair.after) : "/dev/null";
  // git diff exits with 1 when the files differ.
  const std::optional<std::string> out = CommandOutput(
      "GIT_CONFIG_NOSYSTEM=1 GIT_CONFIG_GLOBAL=/dev/null git diff --no-index --numstat '" + before +
      "' '" + after + "'; true");
  std::istringstream line(out.value_or(""));
  std::string added, removed;
  if (!(line >> added >> removed)) return {0, 0};
  return {added == "-" ? -1 : std::stol(added), removed == "-" ? -1 : std::stol(removed)};
}

std::int64_t Total(const LineKinds& kinds) {
  return kinds.Code + kinds.Comments + kinds.Blanks;
}

class CompareFileTest : public ::testing::TestWithParam<PairCase> {};

// Every pair: the state, and the lines added (modified + added) and removed (modified +
// removed) that git's own diff counts.
TEST_P(CompareFileTest, CountsTheLinesGitCounts) {
  const PairCase& pair = GetParam();
  TempTree tree;
  std::optional<std::string_view> before, after;
  if (pair.before) before = *pair.before;
  if (pair.after) after = *pair.after;
  const FileChange change = CompareFile(before, after, LanguageOfFile("x.cpp"));
  EXPECT_EQ(change.state, pair.state);
  EXPECT_EQ(change.binary, pair.binary);
  const auto [gitAdded, gitRemoved] = GitNumStat(tree, pair);
  if (pair.binary) {
    EXPECT_EQ(Total(change.lines.modified) + Total(change.lines.added), 0);
    if (pair.state == DiffState::kModified) {
      EXPECT_EQ(gitAdded, -1);
    }
    return;
  }
  EXPECT_EQ(Total(change.lines.modified) + Total(change.lines.added), gitAdded);
  EXPECT_EQ(Total(change.lines.modified) + Total(change.lines.removed), gitRemoved);
  // The new state's lines are those unchanged, changed and added.
  const std::int64_t newLines =
      Total(change.lines.same) + Total(change.lines.modified) + Total(change.lines.added);
  EXPECT_EQ(newLines, static_cast<std::int64_t>(LineKindList(after.value_or(""), nullptr).size()));
}

INSTANTIATE_TEST_SUITE_P(
    Pairs, CompareFileTest,
    ::testing::Values(
        PairCase{"BothEmpty", "", "", DiffState::kSame},
        PairCase{"Unchanged", "a\nb\n", "a\nb\n", DiffState::kSame},
        PairCase{"AddedEmpty", std::nullopt, "", DiffState::kAdded},
        PairCase{"Added", std::nullopt, "a\nb", DiffState::kAdded},
        PairCase{"Removed", "a\nb\nc\n", std::nullopt, DiffState::kRemoved},
        PairCase{"EmptiedOut", "a\nb\n", "", DiffState::kModified},
        PairCase{"FinalLineEndAdded", "a\nb", "a\nb\n", DiffState::kModified},
        PairCase{"FinalLineEndDropped", "a\nb\n", "a\nb", DiffState::kModified},
        PairCase{"CrLfAgainstLf", "a\r\nb\r\n", "a\nb\n", DiffState::kModified},
        PairCase{"LoneCr", "a\rb\nc\n", "ab\nc\n", DiffState::kModified},
        PairCase{"WholeRewrite", "x\ny\nz\n", "1\n2\n", DiffState::kModified},
        PairCase{"InsertedInTheMiddle", "a\nb\nc\n", "a\nb\nX\nY\nc\n", DiffState::kModified},
        PairCase{"TwoChangesApart", "a\nb\nc\nd\ne\n", "A\nb\nc\nd\nE\nF\n", DiffState::kModified},
        PairCase{"RepeatedLines", "a\nb\na\nb\n", "b\na\nb\na\n", DiffState::kModified},
        PairCase{"CtrlZEndsTheCountNotTheDiff", "a\n\x1a\nb\n", "a\n\x1a\nc\n",
                 DiffState::kModified},
        PairCase{"Binary", std::string("a\0b\n", 4), std::string("a\0c\n", 4), DiffState::kModified,
                 true},
        PairCase{"BinaryUnchanged", std::string("a\0b", 3), std::string("a\0b", 3),
                 DiffState::kSame, true},
        PairCase{"TextTurnedBinary", "a\nb\n", std::string("a\0\n", 3), DiffState::kModified, true},
        PairCase{"BinaryAdded", std::nullopt, std::string("\0\1\2", 3), DiffState::kAdded, true}),
    [](const ::testing::TestParamInfo<PairCase>& info) { return std::string(info.param.name); });

// Changed lines take their kind in the new state, removed ones in the old; a hunk that
// removes two lines and adds three changes two and adds one.
TEST(CompareFileKindsTest, SplitsEachLineByItsKind) {
  const std::string before =
      "int a;\n"
      "// old comment\n"
      "int b;\n"
      "\n"
      "int c;\n";
  const std::string after =
      "int a;\n"
      "/* new\n"
      "   comment */\n"
      "\n"
      "\n"
      "int c;\n";
  const FileChange change = CompareFile(before, after, LanguageOfFile("x.cpp"));
  EXPECT_EQ(change.state, DiffState::kModified);
  EXPECT_EQ(change.lines.same, (LineKinds{2, 0, 1}));      // int a; int c; one blank
  EXPECT_EQ(change.lines.modified, (LineKinds{0, 2, 0}));  // the two lines of the new comment
  EXPECT_EQ(change.lines.added, (LineKinds{0, 0, 1}));     // a blank line
  EXPECT_EQ(change.lines.removed, (LineKinds{0, 0, 0}));
}

TEST(CompareFileKindsTest, AFileOfNoKnownLanguageHasCodeAndBlankLines) {
  const FileChange change = CompareFile(std::nullopt, "text\n \t\n# not a comment\n", nullptr);
  EXPECT_EQ(change.lines.added, (LineKinds{2, 0, 1}));
}

}  // namespace
}  // namespace tallisk

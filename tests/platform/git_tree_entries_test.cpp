/*
 * Checks ParseGitTree on hand-built tree bytes. Single entries show which kind a mode gives and
 * which malformed trees yield no result at all; a tree of two entries shows that order, names and
 * ids come through unchanged.
 */
#include "platform/git_tree_entries.h"

#include <gtest/gtest.h>

#include <string>

namespace tallisk {
namespace {

using namespace std::string_literals;
using Kind = GitTreeEntry::Kind;

// The NUL is added as a char, since a "\0" literal would append nothing. An entry for "a.c" takes
// 6 + 1 + 3 + 1 + 20 = 31 bytes.
std::string Entry(const std::string& mode, const std::string& name, char id = '\x01') {
  return mode + " " + name + '\0' + std::string(20, id);
}

struct TreeCase {
  const char* name;
  std::string bytes;
  std::optional<Kind> kind;  // of the one entry; none for a tree that does not parse
};

class GitTreeEntriesTest : public ::testing::TestWithParam<TreeCase> {};

TEST_P(GitTreeEntriesTest, ModeGivesTheKindAsLibgit2ReadsIt) {
  const auto entries = ParseGitTree(GetParam().bytes);
  if (!GetParam().kind) {
    EXPECT_FALSE(entries);
    return;
  }
  ASSERT_TRUE(entries);
  ASSERT_EQ(entries->size(), 1u);
  EXPECT_EQ(entries->front().kind, *GetParam().kind);
}

// Modes are octal: 160000 is 57344 and fits 16 bits, while 200000 is 65536, one too many.
// IdCutShort keeps 20 of 31 bytes, which leaves 9 of the id. NoSpace needs the s suffix to keep
// its NUL.
INSTANTIATE_TEST_SUITE_P(
    Trees, GitTreeEntriesTest,
    ::testing::Values(TreeCase{"File", Entry("100644", "a.c"), Kind::kFile},
                      TreeCase{"Executable", Entry("100755", "run"), Kind::kFile},
                      TreeCase{"GroupWritableOfOldGit", Entry("100664", "a.c"), Kind::kFile},
                      TreeCase{"Tree", Entry("40000", "src"), Kind::kTree},
                      TreeCase{"TreeWithLeadingZero", Entry("040000", "src"), Kind::kTree},
                      TreeCase{"Link", Entry("120000", "to"), Kind::kLink},
                      TreeCase{"Submodule", Entry("160000", "lib"), Kind::kSubmodule},
                      TreeCase{"UnknownTypeIsAFile", Entry("10644", "odd"), Kind::kFile},
                      TreeCase{"NoSpace", "100644a.c\0"s + std::string(20, 'x'), std::nullopt},
                      TreeCase{"NotOctal", Entry("100844", "a.c"), std::nullopt},
                      TreeCase{"ModeBeyond16Bits", Entry("200000", "a.c"), std::nullopt},
                      TreeCase{"EmptyName", Entry("100644", ""), std::nullopt},
                      TreeCase{"IdCutShort", Entry("100644", "a.c").substr(0, 20), std::nullopt},
                      TreeCase{"NoNameEnd", "100644 a.c"s, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GitTreeEntriesTest, EntriesKeepTheirOrderNamesAndIds) {
  // Git would sort "a" first, so a parser that sorted would fail here. The name's own blank must
  // not be taken for the one that ends the mode.
  const auto entries =
      ParseGitTree(Entry("100644", "b\xff name", '\x02') + Entry("40000", "a", '\x03'));
  ASSERT_TRUE(entries);
  ASSERT_EQ(entries->size(), 2u);
  EXPECT_EQ((*entries)[0].name, "b\xff name");
  EXPECT_EQ((*entries)[0].id.bytes[19], 2);
  EXPECT_EQ((*entries)[1].name, "a");
  EXPECT_EQ((*entries)[1].id.bytes[0], 3);
  // An empty tree is valid: a result without entries, not a failed parse.
  const auto none = ParseGitTree("");
  ASSERT_TRUE(none);
  EXPECT_TRUE(none->empty());
}

}  // namespace
}  // namespace tallisk

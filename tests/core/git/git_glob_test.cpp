// Ignore patterns match as git's wildmatch matches them, in time that stays linear in the
// pattern and the name however the pattern is built.
#include "core/git/git_glob.h"

#include <gtest/gtest.h>

#include <string>

namespace tallisk {
namespace {

struct GlobCase {
  const char* glob;
  const char* name;
  bool matches;
};

const GlobCase kPartCases[] = {
    {"abc", "abc", true},
    {"abc", "abd", false},
    {"a*c", "abbbc", true},
    {"a*c", "ac", true},
    {"a*c", "acb", false},
    {"*", "", true},
    {"?", "", false},
    {"a?c", "abc", true},
    {"a**c", "abxc", true},
    {"[abc]x", "bx", true},
    {"[!abc]x", "bx", false},
    {"[^abc]x", "dx", true},
    {"[a-c]", "b", true},
    {"[a-c]", "d", false},
    {"[]a]", "]", true},
    {"[a-]", "-", true},
    {"[[:digit:]]z", "7z", true},
    {"[[:alpha:]]", "7", false},
    {"[[:nope:]]", "a", false},
    {"[ab", "a", false},
    {"\\*", "*", true},
    {"\\*", "a", false},
    {"a\\", "a", false},
    {"[\\]]", "]", true},
    {"*.[oa]", "lib.a", true},
    {"*.[oa]", "lib.so", false},
    {"[[:x]", "[", true},
    {"*a*a*a*a*a*a*a*a*b", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", false},
};

TEST(GlobPartTest, MatchesAsGitDoes) {
  for (const GlobCase& c : kPartCases) {
    SCOPED_TRACE(std::string(c.glob) + " / " + c.name);
    EXPECT_EQ(GlobPart(c.glob).Matches(c.name), c.matches);
  }
}

const GlobCase kPathCases[] = {
    {"a/b", "a/b", true},        {"a/b", "a/b/c", false},      {"a/*", "a/b", true},
    {"a/*", "a/b/c", false},     {"**/b", "b", true},          {"**/b", "x/y/b", true},
    {"a/**", "a", false},        {"a/**", "a/x/y", true},      {"a/**/b", "a/b", true},
    {"a/**/b", "a/x/y/b", true}, {"a/**/b", "a/x/y/c", false}, {"**", "x/y", true},
    {"a/**/**/b", "a/b", true},  {"**/a/**", "x/a/y", true},   {"**/a/**", "x/a", false},
};

TEST(PathGlobTest, MatchesAsGitDoes) {
  for (const GlobCase& c : kPathCases) {
    SCOPED_TRACE(std::string(c.glob) + " / " + c.name);
    EXPECT_EQ(PathGlob(c.glob).Matches(c.name), c.matches);
  }
}

// A chain of "**" against a chain of folders, and patterns of megabytes: each would take
// minutes or more where matching backtracks over every choice.
TEST(PathGlobTest, HostilePatternsAreJudgedAtOnce) {
  std::string chain;
  for (int i = 0; i < 70; ++i) chain += "a/";
  EXPECT_FALSE(PathGlob("**/a/**/a/**/a/**/a/**/a/**/a/**/x/b.c").Matches(chain + "b.c"));
  EXPECT_TRUE(PathGlob("**/a/**/a/**/a/**/a/**/a/**/a/**/b.c").Matches(chain + "b.c"));
  std::string stars;
  for (int i = 0; i < 1 << 20; ++i) stars += "*a";
  const GlobPart many(stars + "b");
  for (int i = 0; i < 1000; ++i) EXPECT_FALSE(many.Matches(std::string(255, 'a')));
  const GlobPart long_(std::string(4 << 20, 'x'));
  for (int i = 0; i < 1000; ++i) EXPECT_FALSE(long_.Matches("xxxx"));
}

}  // namespace
}  // namespace tallisk

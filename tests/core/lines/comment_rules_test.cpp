/*
 * Pins down which comment markers count as their kinds are ticked or not, first for a stripped
 * prefix, then for a position within a line.
 */
#include "core/lines/comment_rules.h"

#include <gtest/gtest.h>

#include "support/line_model.h"

namespace tallisk {
namespace {

CountOptions Kinds(bool block, bool line, bool brace) {
  CountOptions options;
  options.commentKinds = {block, line, brace};
  return options;
}

TEST(IsCommentStartTest, WholePrefixMustBeAMarkerOfATickedKind) {
  const CountOptions all = Kinds(true, true, true);
  EXPECT_TRUE(IsCommentStart("//", all));
  EXPECT_TRUE(IsCommentStart("/*", all));
  EXPECT_TRUE(IsCommentStart("{", all));
  EXPECT_FALSE(IsCommentStart("{x", all));  // "{" only when it is the whole stripped line
  EXPECT_FALSE(IsCommentStart("", all));
  EXPECT_FALSE(IsCommentStart("/", all));
  EXPECT_FALSE(IsCommentStart("//", Kinds(true, false, true)));
  EXPECT_FALSE(IsCommentStart("/*", Kinds(false, true, true)));
  EXPECT_FALSE(IsCommentStart("{", Kinds(true, true, false)));
}

TEST(CommentPosTest, LooksForTheFirstTickedMarkerOnly) {
  EXPECT_EQ(testing::CommentPos("x = 1; // a", Kinds(false, true, false)), 8u);
  EXPECT_EQ(testing::CommentPos("/* a */", Kinds(true, true, true)), 0u);  // "//" wins, absent
  EXPECT_EQ(testing::CommentPos("x /* a */", Kinds(true, false, true)), 3u);
  EXPECT_EQ(testing::CommentPos("a { b", Kinds(false, false, true)), 3u);
  EXPECT_EQ(testing::CommentPos("// a", Kinds(false, false, false)), 0u);
  EXPECT_EQ(testing::CommentPos("", Kinds(true, true, true)), 0u);
}

}  // namespace
}  // namespace tallisk

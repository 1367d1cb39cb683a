/*
 * Sorts a shuffled list with NameLess and compares the whole resulting order.
 */
#include "platform/name_order.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace tallisk {
namespace {

TEST(NameLessTest, SortsCaseFoldedThenByBytes) {
  std::vector<std::string> names = {"_x",    "b",  "B",  "a",        "A.cpp",
                                    "a.cpp", ".x", "ab", "\xc3\xa4", "Z"};
  std::sort(names.begin(), names.end(),
            [](const auto& a, const auto& b) { return NameLess(a, b); });
  // "_x" after "Z" shows folding to upper case: "_" lies between "Z" and "a". "B" and "b" fold
  // alike, so their bytes decide.
  const std::vector<std::string> expected = {".x", "a", "A.cpp", "a.cpp", "ab",
                                             "B",  "b", "Z",     "_x",    "\xc3\xa4"};
  EXPECT_EQ(names, expected);
}

}  // namespace
}  // namespace tallisk

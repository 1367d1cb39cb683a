/*
 * Checks that PackedTexts returns its texts unchanged by index and as a vector, also when refilled
 * after clear().
 */
#include "gui/packed_texts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tallisk {
namespace {

TEST(PackedTextsTest, KeepsEveryTextAcrossClears) {
  // Empty texts at the start and in between, and a NUL byte inside one, show that lengths are kept
  // exactly.
  const std::vector<std::string> expected = {
      "", "Suche *.cpp", std::string("a\0b", 3), "", "x", "", std::string(300, 'y')};
  PackedTexts texts;
  for (int round = 0; round < 2; ++round) {  // a cleared one is filled again
    for (const std::string& text : expected) texts.push_back(text);
    ASSERT_EQ(texts.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(texts[i], expected[i]) << i;
    EXPECT_EQ(texts.ToVector(), expected);
    texts.clear();
    EXPECT_TRUE(texts.empty());
  }
}

}  // namespace
}  // namespace tallisk

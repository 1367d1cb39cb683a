#include "gui/packed_texts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tallisk {
namespace {

TEST(PackedTextsTest, KeepsEveryTextAcrossAppendsAndClears) {
  const std::vector<std::string> first = {"", "Suche *.cpp", std::string("a\0b", 3), ""};
  const std::vector<std::string> second = {"x", "", std::string(300, 'y')};
  PackedTexts texts;
  for (int round = 0; round < 2; ++round) {  // a cleared one is filled again
    PackedTexts batch;
    for (const std::string& text : first) texts.push_back(text);
    for (const std::string& text : second) batch.push_back(text);
    texts.append(batch);
    std::vector<std::string> expected = first;
    expected.insert(expected.end(), second.begin(), second.end());
    ASSERT_EQ(texts.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(texts[i], expected[i]) << i;
    EXPECT_EQ(texts.ToVector(), expected);
    texts.clear();
    EXPECT_TRUE(texts.empty());
  }
}

}  // namespace
}  // namespace tallisk

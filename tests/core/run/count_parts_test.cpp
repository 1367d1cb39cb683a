// A big file counted in parts, each part on its own and the lines across their borders carried
// on, against the byte-by-byte model of the line rules.
#include "core/run/count_parts.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "core/lines/read_buffer.h"
#include "core/run/count_scratch.h"
#include "support/line_content.h"
#include "support/line_model.h"
#include "support/memory_file.h"

namespace tallisk {
namespace {

TEST(CountPartsTest, PartsOfAFileAddUpToTheWhole) {
  CountOptions o;
  o.countBlankLines = false;
  o.commentKinds[kLineComment] = true;
  std::mt19937 random(42);
  for (int round = 0; round < 200; ++round) {
    std::string data;
    while (data.size() < 3000)
      data += round % 2 ? testing::DenseContent(random) : testing::RandomContent(random);
    for (unsigned parts : {2u, 3u, 5u}) {
      const std::string search = round % 2 ? "cl" : "";
      const TCountStats expected = testing::ModelCount(data, search, o);
      for (std::size_t piece : {7u, 1u << 20}) {
        testing::MemoryInputFile file(data, piece);
        TCountStats stats;
        CountScratch scratch;
        CountInParts(file, parts, testing::WithSearch(o, search), stats, scratch);
        ASSERT_EQ(stats, expected) << "round " << round << " parts " << parts << " piece " << piece;
      }
    }
  }
}

// Lines longer than the parts, so that parts begin and end inside them and some hold no line
// start at all: leading blanks that run over a part's border, lone CRs and CR LF at it, search
// texts and markers split by it, and now and then a Ctrl-Z inside a long line or at its start.
TEST(CountPartsTest, PartsCarryLinesLongerThanThemselves) {
  static const std::string kPieces[] = {" ",
                                        "\t",
                                        "\r",
                                        "class",
                                        "cl\ras",
                                        "//",
                                        "/\r/",
                                        "x",
                                        "{",
                                        std::string(40, ' '),
                                        std::string(40, 'c'),
                                        "\r\n",
                                        "\n",
                                        "\x1a"};
  CountOptions o;
  o.commentKinds[kLineComment] = true;
  std::mt19937 random(1218);
  for (int round = 0; round < 300; ++round) {
    std::string data;
    const std::size_t size = 200 + random() % 3000;
    while (data.size() < size) {
      // Mostly text, rarely a line end or a Ctrl-Z.
      const std::size_t pick = random() % 64;
      data += kPieces[pick < 61 ? pick % 11 : 11 + pick % 3];
    }
    o.countBlankLines = round % 2 == 0;
    o.countCommentLines = round % 3 == 0;
    for (const std::string& search :
         {std::string("class"), std::string(), std::string("/c"), std::string(35, 'c')}) {
      const TCountStats expected = testing::ModelCount(data, search, o);
      for (unsigned parts : {2u, 3u, 7u}) {
        for (std::size_t piece : {11u, 1u << 20}) {
          testing::MemoryInputFile file(data, piece);
          TCountStats stats;
          CountScratch scratch;
          CountInParts(file, parts, testing::WithSearch(o, search), stats, scratch);
          ASSERT_EQ(stats, expected) << "round " << round << " parts " << parts << " piece "
                                     << piece << " search " << search;
        }
      }
    }
  }
}

TEST(CountPartsTest, ALineLongerThanAPartIsReadOnce) {
  // One line that lone CRs cut, as a file of CR-ended lines is: the later parts hold no line
  // start, and each counts its own stretch of the line instead of the first reading it all.
  std::string data;
  while (data.size() < (4u << 20)) data += "int x = 1; // comment\r";
  for (unsigned parts : {2u, 4u}) {
    testing::MemoryInputFile file(data, 1u << 20);
    TCountStats stats;
    CountScratch scratch;
    CountInParts(file, parts, testing::WithSearch({}, "class"), stats, scratch);
    EXPECT_EQ(stats.Lines, 1);
    EXPECT_LE(file.ReadAtBytes(), static_cast<std::int64_t>(data.size() + parts * kReadBlock))
        << parts << " parts";
  }
}

}  // namespace
}  // namespace tallisk

// The block-wise counter against a plain byte-by-byte model of the line rules, over random
// contents made of the bytes that matter, for every option set, a table of search texts and
// several block sizes.
#include "core/lines/line_counter.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "core/lines/read_buffer.h"
#include "core/run/count_file.h"
#include "support/line_content.h"
#include "support/line_model.h"
#include "support/memory_file.h"

namespace tallisk {
namespace {

TCountStats Counted(const std::string& data, const std::string& search, const CountOptions& o,
                    std::size_t piece) {
  testing::MemoryInputFile file(data, piece);
  TCountStats stats;
  CountStream(file, testing::WithSearch(o, search), stats);
  return stats;
}

// Counts `data` with every option set, each with one search text of the table, at every read
// size, and holds each count against the model.
void AgreeForEveryOptionSet(const std::string& data, int round,
                            const std::vector<std::string>& searches,
                            std::initializer_list<std::size_t> pieces) {
  for (unsigned bits = 0; bits < 32; ++bits) {
    CountOptions o;
    o.countBlankLines = bits & 1;
    o.countCommentLines = bits & 2;
    o.commentKinds = {(bits & 4) != 0, (bits & 8) != 0, (bits & 16) != 0};
    const std::string& search = searches[(round + bits) % searches.size()];
    const TCountStats expected = testing::ModelCount(data, search, o);
    for (std::size_t piece : pieces) {
      ASSERT_EQ(Counted(data, search, o, piece), expected)
          << "round " << round << " options " << bits << " search \"" << search << "\" piece "
          << piece;
    }
  }
}

TEST(LineCounterTest, AgreesWithTheByteByByteModel) {
  const std::vector<std::string> searches = {"",  "c",  "class", "CC", "ccx",    "cCc",
                                             "/", " a", "s\x01", "ss", "xclassx"};
  std::mt19937 random(20261216);
  for (int round = 0; round < 300; ++round) {
    const std::string data = testing::RandomContent(random);
    ASSERT_NO_FATAL_FAILURE(
        AgreeForEveryOptionSet(data, round, searches, {1, 3, 64, 65, 4096, 1 << 20}));
  }
}

// Lines ended by LF or CR LF only, as most source files are: they are judged a machine word at
// a time, with leading blanks running across words, and lines holding a marker, a search
// candidate or a comment opener taken out one by one.
TEST(LineCounterTest, WellFormedLinesAgreeWithTheByteByByteModel) {
  static const std::string kPieces[] = {"\n",
                                        "\r\n",
                                        " ",
                                        "\t",
                                        std::string(1, '\0'),
                                        "x",
                                        "ab",
                                        "//",
                                        "/*",
                                        "{",
                                        "/",
                                        "cLaSs",
                                        std::string(70, ' '),
                                        std::string(130, 'y')};
  // A search text may start with a line end: its candidates then sit on line ends. One longer
  // than the scan compares in full is left to the counter's own compare.
  const std::vector<std::string> searches = {
      "", "class", "c", "ss", "\n ", "\r\n{", std::string(40, 'y'), std::string(33, 'Y') + "x"};
  std::mt19937 random(42);
  for (int round = 0; round < 200; ++round) {
    std::string data;
    for (std::size_t i = random() % 300; i > 0; --i) data += kPieces[random() % std::size(kPieces)];
    if (round % 7 == 0) data += "\x1a tail\n";  // the rest goes the careful way
    if (round % 5 == 0) data += "lone\rcr\n";
    ASSERT_NO_FATAL_FAILURE(
        AgreeForEveryOptionSet(data, round, searches, {1, 64, 100, 4096, 1 << 20}));
  }
}

TEST(LineCounterTest, DenseLinesAgreeWithTheByteByByteModel) {
  const std::vector<std::string> searches = {"class", "", "c", "cc", "cls", "x = 1", "\rx"};
  std::mt19937 random(1217);
  for (int round = 0; round < 150; ++round) {
    const std::string data = testing::DenseContent(random);
    ASSERT_NO_FATAL_FAILURE(
        AgreeForEveryOptionSet(data, round, searches, {1, 63, 64, 65, 4096, 1 << 20}));
  }
}

TEST(LineCounterTest, HitAcrossDroppedCrAndBlockEndsIsFound) {
  CountOptions o;
  o.commentKinds[kLineComment] = true;
  struct Case {
    const char* name;
    std::string data;
    std::int64_t hits, comments;
  } cases[] = {
      {"split by a lone CR", "cl\rass /\r/\n", 1, 1},
      {"split by many CRs", "c\rl\r\ra\rss\n", 1, 0},
      {"no hit", "clas\rx\n", 0, 0},
      {"run before the hit", std::string(200, 'c') + "lass\n", 1, 0},
  };
  for (const Case& c : cases) {
    for (std::size_t piece : {1u, 2u, 3u, 1u << 20}) {
      const TCountStats stats = Counted(c.data, "CLASS", o, piece);
      EXPECT_EQ(stats.SearchHits, c.hits) << c.name << " piece " << piece;
      EXPECT_EQ(stats.Comments, c.comments) << c.name << " piece " << piece;
    }
  }
}

}  // namespace
}  // namespace tallisk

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
#include "core/run/count_parts.h"
#include "support/line_model.h"
#include "support/memory_file.h"

namespace tallisk {
namespace {

// Random bytes drawn from those the rules care about, with long runs and long lines mixed in.
std::string RandomContent(std::mt19937& random) {
  static const std::string kAlphabet = "\n\n\n\r\r\x1a\x00  \t/*{cClLaAsSxX\x01";
  std::string data;
  const std::size_t pieces = random() % 40;
  for (std::size_t p = 0; p < pieces; ++p) {
    const unsigned kind = random() % 10;
    const char c = kAlphabet[random() % kAlphabet.size()];
    if (kind == 0) {
      data.append(random() % 3000, c);  // a long run of one byte
    } else if (kind == 1) {
      for (std::size_t i = random() % 2000; i > 0; --i) data.push_back('a' + random() % 26);
    } else {
      for (std::size_t i = random() % 20; i > 0; --i) {
        data.push_back(kAlphabet[random() % kAlphabet.size()]);
      }
    }
  }
  return data;
}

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
    const std::string data = RandomContent(random);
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

// Lines as dense as source gets, which the counter judges word by word: a comment opener or a
// marker at or near every line start, candidates of the search texts that miss by a byte, lone
// CRs inside lines and as their only ends, and now and then a Ctrl-Z.
std::string DenseContent(std::mt19937& random) {
  static const std::string kStarts[] = {"", " ", "\t", "  ", "\r", " \r", std::string(1, '\0')};
  static const std::string kPieces[] = {"//",     "/*",   "{",         "/",     "/\r/", "/\r*",
                                        "*/",     "}",    "class",     "CLASS", "clas", "cls",
                                        "cXXXs",  "lass", "cl\ras",    "c",     "cc",   " ",
                                        "x = 1;", "\r",   "{ cc x; };"};
  static const std::string kEnds[] = {"\n", "\n", "\n", "\r\n", "\r\n", "\r", "\r\r\n", "\x1a\n"};
  std::string data;
  for (std::size_t line = random() % 400; line > 0; --line) {
    data += kStarts[random() % std::size(kStarts)];
    for (std::size_t i = random() % 5; i > 0; --i) data += kPieces[random() % std::size(kPieces)];
    data += kEnds[random() % std::size(kEnds)];
  }
  if (random() % 4 == 0) data.resize(random() % (data.size() + 1));  // no final line end
  return data;
}

TEST(LineCounterTest, DenseLinesAgreeWithTheByteByByteModel) {
  const std::vector<std::string> searches = {"class", "", "c", "cc", "cls", "x = 1", "\rx"};
  std::mt19937 random(1217);
  for (int round = 0; round < 150; ++round) {
    const std::string data = DenseContent(random);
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

TEST(LineCounterTest, PartsOfAFileAddUpToTheWhole) {
  CountOptions o;
  o.countBlankLines = false;
  o.commentKinds[kLineComment] = true;
  std::mt19937 random(42);
  for (int round = 0; round < 200; ++round) {
    std::string data;
    while (data.size() < 3000) data += round % 2 ? DenseContent(random) : RandomContent(random);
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
TEST(LineCounterTest, PartsCarryLinesLongerThanThemselves) {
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

TEST(LineCounterTest, ALineLongerThanAPartIsReadOnce) {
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

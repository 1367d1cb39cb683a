#include "core/run/count_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <memory>

#include "core/syntax/language.h"
#include "platform/io_error.h"
#include "platform/posix_file_system.h"
#include "platform/started_file.h"
#include "support/count_file.h"
#include "support/line_model.h"
#include "support/memory_file.h"
#include "support/memory_file_system.h"
#include "support/temp_tree.h"

namespace tallisk {
namespace {

CountOptions Options(bool blank, bool comments, bool block, bool line, bool brace) {
  CountOptions options;
  options.countBlankLines = blank;
  options.countCommentLines = comments;
  options.commentKinds = {block, line, brace};
  return options;
}

// Counts `content` read in pieces of several sizes, and checks that the piece size never
// changes the outcome.
TCountStats Count(const std::string& content, const CountOptions& options,
                  const std::string& search = "") {
  TCountStats first;
  bool haveFirst = false;
  for (std::size_t chunk : {1u, 2u, 5u, 1u << 20}) {
    testing::MemoryFileSystem fs(chunk);
    fs.files["/f.txt"] = content;
    TCountStats stats{7, 7, 7, 7, 7, 7, 7};  // overwritten by the count
    const std::int64_t lines =
        testing::CountFile(fs, "/f.txt", testing::WithSearch(options, search), stats);
    EXPECT_EQ(lines, stats.Lines);
    if (!haveFirst) {
      first = stats;
      haveFirst = true;
    }
    EXPECT_EQ(stats, first) << "chunk " << chunk;
  }
  return first;
}

struct LineCase {
  const char* name;
  std::string line;
  bool blank;
  bool comments;
  bool block, lineKind, brace;
  std::int64_t lines, chars, commentCount;

  friend void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }
};

// What one line adds; "any" settings of the rules are tried both ways.
const LineCase kLineCases[] = {
    {"EmptyNotCounted", "", false, true, true, true, true, 0, 0, 0},
    {"EmptyCounted", "", true, false, true, true, true, 1, 0, 0},
    {"LineCommentOnly", "// note", true, false, false, true, false, 0, 0, 1},
    {"LineCommentCounted", "// note", true, true, false, true, false, 1, 7, 1},
    {"TrailingLineComment", "x = 1; // note", true, false, false, true, false, 1, 14, 1},
    {"TrailingLineCommentTicked", "x = 1; // note", true, true, false, true, false, 1, 14, 1},
    {"LoneBrace", "{", true, false, false, false, true, 0, 0, 1},
    {"BraceWithText", "{ note }", true, false, false, false, true, 1, 8, 1},
    {"BlockNotCounted", "/* note */", true, false, true, true, false, 0, 0, 1},
    {"BlockCountedButLineMarkerWins", "/* note */", true, true, true, true, false, 1, 10, 0},
    {"NoKindTicked", "// note", true, false, false, false, false, 1, 7, 0},
    {"NoKindTickedCommentsCounted", "// note", true, true, false, false, false, 1, 7, 0},
    {"LeadingBlanksAndTabsStripped", " \t  x = 1;  ", true, true, false, false, false, 1, 8, 0},
    {"ControlBytesStripped", "\x01\x1f\x7fx", true, true, false, false, false, 1, 2, 0},
    {"BlanksOnlyIsBlank", " \t \t ", false, true, false, false, false, 0, 0, 0},
    {"MarkerAfterStripStart", "\t//x", true, false, false, true, false, 0, 0, 1},
};

class LineOutcomeTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(LineOutcomeTest, AddsWhatTheTableSays) {
  const LineCase& c = GetParam();
  const TCountStats stats =
      Count(c.line + "\n", Options(c.blank, c.comments, c.block, c.lineKind, c.brace));
  EXPECT_EQ(stats.Lines, c.lines);
  EXPECT_EQ(stats.Chars, c.chars);
  EXPECT_EQ(stats.Comments, c.commentCount);
  EXPECT_EQ(stats.Files, 0);
  EXPECT_EQ(stats.Size, 0);
}

INSTANTIATE_TEST_SUITE_P(Table, LineOutcomeTest, ::testing::ValuesIn(kLineCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CountFileTest, FilesOfAwkwardShape) {
  const CountOptions all = Options(true, true, false, false, false);
  const CountOptions noBlank = Options(false, true, false, false, false);
  EXPECT_EQ(Count("", all), TCountStats{});
  EXPECT_EQ(Count("\n", all).Lines, 1);
  EXPECT_EQ(Count("\n", noBlank).Lines, 0);
  EXPECT_EQ(Count("a\nlast", all).Lines, 2);
  EXPECT_EQ(Count("a\nb\r\nc", all).Lines, 3);
  EXPECT_EQ(Count("ab\rcd\n", all).Chars, 4);  // the lone CR joins the two letters
  EXPECT_EQ(Count(std::string(300, 'x') + "\n", all).Chars, 300);
  EXPECT_EQ(Count("ab  \n", all).Chars, 4);  // trailing blanks count
  const TCountStats ctrlZ = Count(
      "a\nb\n\x1a"
      "c\nd\n",
      all);
  EXPECT_EQ(ctrlZ.Lines, 2);
  EXPECT_EQ(ctrlZ.Chars, 2);
  EXPECT_EQ(Count("\xc3\xa4\xc3\xb6\n", all).Chars, 4);  // bytes, not characters
}

// A line with nothing after its leading blanks is blank by the same rules whatever the
// options say; the line-by-line path (near markers and search hits) and the word-wise one
// agree.
TEST(CountFileTest, BlankLinesAreCountedWhateverIsCountedOfThem) {
  struct Case {
    std::string content;
    std::int64_t blanks;
  };
  const std::string longPlain = std::string(200, 'x') + "\n \t\n\n" + std::string(100, 'y') + "\n";
  for (const Case& c : {Case{"", 0}, Case{"\n", 1}, Case{"a\n\n \t\x01\r\nb", 2}, Case{"a\n  ", 1},
                        Case{"// x\n\n// y\n   \n", 2},
                        Case{"x\n \x1a"
                             "c\n\n\x1a\n\n",
                             2},
                        Case{longPlain, 2}, Case{"{\n\n/*\n\r\n" + longPlain, 4}}) {
    for (bool blank : {true, false}) {
      for (bool comments : {true, false}) {
        const TCountStats stats = Count(c.content, Options(blank, comments, true, true, true), "x");
        EXPECT_EQ(stats.Blanks, c.blanks)
            << ::testing::PrintToString(c.content) << blank << comments;
        EXPECT_EQ(stats.Lines, Count(c.content, Options(true, comments, true, true, true)).Lines -
                                   (blank ? 0 : c.blanks));
      }
    }
  }
}

TEST(CountFileTest, SearchCountsEachLineOnceInAnyCaseOfAToZ) {
  const CountOptions all = Options(true, true, false, false, false);
  EXPECT_EQ(Count("CLASS a\nClass b class c\nclass\nclas s\n", all, "class").SearchHits, 3);
  EXPECT_EQ(Count("class\n", all, "CLASS").SearchHits, 1);
  // Only A to Z are folded: an upper-case umlaut does not find the lower-case one.
  EXPECT_EQ(Count("\xc3\xa4\n", all, "\xc3\x84").SearchHits, 0);
  EXPECT_EQ(Count("\xc3\x84\n", all, "\xc3\x84").SearchHits, 1);
  // A hit split over many small reads is still found, and only once.
  EXPECT_EQ(Count(std::string(100, 'x') + "needle" + std::string(100, 'y') + "\n", all, "NEEDLE")
                .SearchHits,
            1);
  EXPECT_EQ(Count("neeneedle\n", all, "needle").SearchHits, 1);
  EXPECT_EQ(Count("needl\ne\n", all, "needle").SearchHits, 0);  // never across lines
}

TEST(CountFileTest, SkippedLinesAreNeverSearched) {
  const CountOptions commentsOnly = Options(false, false, false, true, false);
  const TCountStats stats = Count("// class\n\n   \nx class\n", commentsOnly, "class");
  EXPECT_EQ(stats.SearchHits, 1);
  EXPECT_EQ(stats.Comments, 1);
  EXPECT_EQ(stats.Lines, 1);
  // A search text with a leading blank only matches inside a line.
  const CountOptions all = Options(true, true, false, false, false);
  EXPECT_EQ(Count(" class\nx class\n", all, " class").SearchHits, 1);
}

// A file's kinds by its syntax are the same whether it is read alone or as a batch reads it, its
// start on opening, and they add up to its lines: an escape before CR LF and a lone CR later
// on lost a line in either way.
TEST(CountFileTest, SyntaxKindsAddUpToTheLinesAloneAndInABatch) {
  const std::string content = "let c = '\\\r\n';\nlet d = 1;\r";
  const Language* rust = LanguageOfFile("b.rs");
  ASSERT_NE(rust, nullptr);
  for (std::size_t piece : {std::size_t{1}, std::size_t{4}, content.size()}) {
    testing::MemoryInputFile alone(content, piece);
    TCountStats read;
    CountStream(alone, CountOptions{}, read, rust);

    const auto spares = std::make_shared<StartBlocks>();
    StartBlock block = spares->Take();
    const std::size_t start = std::min(content.size(), piece * 3);
    std::memcpy(block.get(), content.data(), start);
    StartedFile started(spares, std::move(block), start, FileId{},
                        static_cast<std::int64_t>(content.size()),
                        std::make_unique<testing::MemoryInputFile>(content, piece));
    TCountStats batched;
    CountStream(started, CountOptions{}, batched, rust);

    for (const TCountStats& stats : {read, batched}) {
      EXPECT_EQ(stats.Lines, 3) << piece;
      EXPECT_EQ(stats.Code, 3) << piece;
      EXPECT_EQ(stats.Comments + stats.Blanks, 0) << piece;
    }
  }
}

TEST(CountFileTest, MissingFileAndDirectoryGiveZeros) {
  testing::TempTree tree;
  tree.Dir("folder.cpp");
  PosixFileSystem fs;
  TCountStats stats{1, 2, 3, 4, 5, 6};
  EXPECT_EQ(testing::CountFile(fs, tree.Path("gone.cpp"), {}, stats), 0);
  EXPECT_EQ(stats, TCountStats{});
  stats = {1, 2, 3, 4, 5, 6};
  EXPECT_EQ(testing::CountFile(fs, tree.Path("folder.cpp"), {}, stats), 0);
  EXPECT_EQ(stats, TCountStats{});
}

TEST(CountFileTest, FifoIsNeverOpenedForReading) {
  testing::TempTree tree;
  ASSERT_EQ(mkfifo(tree.Path("pipe.cpp").c_str(), 0600), 0);
  PosixFileSystem fs;
  TCountStats stats;
  EXPECT_EQ(testing::CountFile(fs, tree.Path("pipe.cpp"), {}, stats), 0);  // returns, never blocks
}

TEST(CountFileTest, OpenFailureRaisesWithItsCode) {
  testing::TempTree tree;
  PosixFileSystem fs;
  TCountStats stats;
  const std::string tooLong = tree.Path(std::string(300, 'n'));
  try {
    testing::CountFile(fs, tooLong, {}, stats);
    FAIL() << "no error";
  } catch (const IoError& e) {
    EXPECT_EQ(e.code(), 3);
    EXPECT_STREQ(e.what(), "Ungültiger Dateiname");
  }
}

}  // namespace
}  // namespace tallisk

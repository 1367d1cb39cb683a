/*
 * Runs whole counts over small trees on disk and checks the German report text literally. A test
 * writes or names a folder, builds options from it and its masks, and calls RunCount, which sends
 * log entries and file rows to a RecordingSink and returns the summary captions and totals.
 * Entries for a mask come as header, empty entry, files and separator, and the summary follows
 * after the last mask. Several checks index into the log, so an extra or missing entry shifts
 * them.
 */
#include "core/run/count_run.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/io_error.h"
#include "platform/posix_file_system.h"
#include "support/awkward_tree.h"
#include "support/faulty_file_system.h"
#include "support/recording_sink.h"
#include "support/run_options.h"
#include "support/temp_tree.h"

namespace tallisk {
namespace {

using ::testing::ElementsAre;
using testing::kSep;
using testing::Options;

TEST(RunCountTest, ReportsEveryFileAndTheSummary) {
  testing::TempTree tree;
  // 35 bytes become 27 characters: the 4 line feeds and the 2 leading blanks on each of two lines
  // are left out.
  tree.File("main.cpp", "int main() {\n  // hi\n  return 0;\n}\n");
  // 30 bytes become 25 characters, since the leading tab and both CR LF pairs are left out. The
  // search is case-sensitive: "class" is found before A and C, while "CLASS" adds nothing, which
  // gives 2 hits.
  tree.File("util.cpp", "\tclass A;\r\nCLASS B; class C;\r\n");
  // The slash at the end matters to the expected header, because the mask is appended to the
  // directory without a separator.
  RunOptions options = Options(tree.Root() + "/", {"*.cpp"});
  options.searchEnabled = true;
  options.searchText = "class";
  options.count.commentKinds[kLineComment] = true;

  PosixFileSystem fs;
  testing::RecordingSink sink;
  const CountSummary summary = RunCount(fs, sink, options);

  const std::string dir = tree.Root() + "/";
  EXPECT_THAT(
      sink.log,
      ElementsAre("Suche " + dir + "*.cpp", "", dir + "main.cpp (4 Zeilen, 35.00 Byte, 27 Zeichen)",
                  dir + "util.cpp (2 Zeilen, 30.00 Byte, 25 Zeichen)", kSep, "Zusammenfassung:", "",
                  "6 Zeilen gesamt", "52 Zeichen gesamt", "65.00 Byte gesamt", "2 Dateien gesamt",
                  "1 Kommentare gesamt", "", "Die Zeichenfolge \"class\" wurde 2 mal gezählt!"));
  // Rows carry the same numbers as formatted text, one string for each column.
  ASSERT_EQ(sink.rows.size(), 2u);
  EXPECT_EQ(sink.rows[1].path, dir + "util.cpp");
  EXPECT_EQ(sink.rows[1].lines, "2");
  EXPECT_EQ(sink.rows[1].size, "30.00 Byte");
  EXPECT_EQ(sink.rows[1].chars, "25");
  EXPECT_EQ(sink.rows[1].hits, "2");
  EXPECT_EQ(summary.linesCaption, "6 Zeilen");
  EXPECT_EQ(summary.charactersCaption, "52 Zeichen");
  EXPECT_EQ(summary.commentsCaption, "1 Kommentare");
  EXPECT_EQ(summary.sizeCaption, "65.00 Byte");
  EXPECT_EQ(summary.filesCaption, "2 Dateien");
  EXPECT_EQ(summary.searchMessage, "Die Zeichenfolge \"class\" wurde 2 mal gezählt!");
}

// Without a mask there is no header and no separator, so the summary opens the log and the missing
// folder goes unmentioned. With the search off, the summary has no search message at all, unlike a
// search that finds nothing.
TEST(RunCountTest, NoTypeTickedGivesAnEmptySummary) {
  PosixFileSystem fs;
  testing::RecordingSink sink;
  const CountSummary summary = RunCount(fs, sink, Options("/nonexistent", {}));
  EXPECT_THAT(sink.log,
              ElementsAre("Zusammenfassung:", "", "0 Zeilen gesamt", "0 Zeichen gesamt",
                          " 0.00 Byte gesamt", "0 Dateien gesamt", "0 Kommentare gesamt"));
  EXPECT_EQ(summary.sizeCaption, " 0.00 Byte");
  EXPECT_FALSE(summary.searchMessage.has_value());
}

// Without a typed slash the header runs folder and mask together, as in "Quellen*.cpp", while the
// file's path still gets its separator.
TEST(RunCountTest, HeaderJoinsDirectoryAndMaskAsTyped) {
  testing::TempTree tree;
  tree.File("Quellen/a.cpp", "x\n");
  PosixFileSystem fs;
  for (const std::string& typed : {tree.Path("Quellen"), tree.Path("Quellen/")}) {
    testing::RecordingSink sink;
    RunCount(fs, sink, Options(typed, {"*.cpp"}));
    EXPECT_EQ(sink.log[0], "Suche " + typed + "*.cpp");
    EXPECT_THAT(sink.Paths(), ElementsAre(tree.Path("Quellen/a.cpp")));  // same full path
  }
  // A long directory is shortened in the header only.
  const std::string deep = tree.Dir("Projekte/Werkzeuge/Zaehler/Quellen/Oberflaeche/Dialoge");
  tree.File("Projekte/Werkzeuge/Zaehler/Quellen/Oberflaeche/Dialoge/dialog.cpp", "x\n");
  testing::RecordingSink sink;
  RunCount(fs, sink, Options(deep, {"*.cpp"}));
  // Leading folders give way to "...", so the temporary root is gone from the header and the
  // expected text holds wherever the tree lies.
  EXPECT_EQ(sink.log[0], "Suche .../Werkzeuge/Zaehler/Quellen/Oberflaeche/Dialoge*.cpp");
  EXPECT_EQ(sink.rows[0].path, deep + "/dialog.cpp");
}

TEST(RunCountTest, ReportsEachAdmittedFileWithItsNumbers) {
  const testing::AwkwardTree& tree = testing::SharedAwkwardTree();
  PosixFileSystem fs;
  testing::RecordingSink sink;
  RunOptions options = Options(tree.Root(), {"*"});
  // Keeps the count to the top folder, so that the separator follows directly on its ninth file.
  options.searchSubdirectories = false;
  const CountSummary summary = RunCount(fs, sink, options);
  const std::string d = tree.Root() + "/";
  // "*" matches every name, but names of two bytes or fewer are never counted.
  EXPECT_THAT(std::vector<std::string>(sink.log.begin() + 2, sink.log.begin() + 12),
              ElementsAre(d + ".hidden.cpp (1 Zeilen,  7.00 Byte, 6 Zeichen)",
                          d + "A.cpp (1 Zeilen,  6.00 Byte, 5 Zeichen)",
                          d + "a.CPP (1 Zeilen,  6.00 Byte, 5 Zeichen)",
                          d + "b.cpp (1 Zeilen,  5.00 Byte, 5 Zeichen)",
                          d + "empty.cpp (0 Zeilen,  0.00 Byte, 0 Zeichen)",
                          d + "link.cpp (1 Zeilen,  5.00 Byte, 5 Zeichen)",
                          d + "mit blank.cpp (1 Zeilen,  4.00 Byte, 3 Zeichen)",
                          d + "noend.txt (2 Zeilen,  7.00 Byte, 6 Zeichen)",
                          d + "_x.cpp (1 Zeilen,  2.00 Byte, 1 Zeichen)", kSep));
  EXPECT_EQ(summary.filesCaption, "9 Dateien");
}

// The one file matches both masks and is counted once for each: 2 files and 2 + 2 = 4 lines in the
// totals. Files are not deduplicated across types.
TEST(RunCountTest, EachTickedTypeWalksTheTreeAnew) {
  testing::TempTree tree;
  tree.File("one.cpp", "a\nb\n");
  PosixFileSystem fs;
  testing::RecordingSink sink;
  const CountSummary summary = RunCount(fs, sink, Options(tree.Root(), {"*.cpp", "o*"}));
  EXPECT_EQ(sink.rows.size(), 2u);
  EXPECT_EQ(summary.totals.Files, 2);
  EXPECT_EQ(summary.totals.Lines, 4);
  EXPECT_EQ(summary.filesCaption, "2 Dateien");
}

// The error leaves RunCount as an exception, so no summary is returned, and what the sink got
// before it is all that remains. Neither c.cpp nor the header of the second mask may show up.
TEST(RunCountTest, ErrorEndsTheRunAndKeepsWhatWasReported) {
  testing::TempTree tree;
  tree.File("a.cpp", "x\n");
  tree.File("b.cpp", "y\n");
  tree.File("c.cpp", "z\n");
  testing::FaultyFileSystem fs(tree.Path("b.cpp"), 5);
  testing::RecordingSink sink;
  try {
    RunCount(fs, sink, Options(tree.Root(), {"*.cpp", "*.h"}));
    FAIL() << "no error";
  } catch (const IoError& e) {
    EXPECT_EQ(e.code(), 5);
    EXPECT_STREQ(e.what(), "Dateizugriff verweigert");
  }
  EXPECT_THAT(sink.Paths(), ElementsAre(tree.Path("a.cpp")));
  EXPECT_EQ(sink.log.size(), 3u);  // header, empty entry, a.cpp; no separator, no summary
}

// An enabled search writes its message even when nothing was looked for, with a count of 0 between
// the same words. The returned message is the last log entry itself.
TEST(RunCountTest, SearchOnWithEmptyTextSearchesNothing) {
  testing::TempTree tree;
  tree.File("a.cpp", "x\n");
  PosixFileSystem fs;
  testing::RecordingSink sink;
  RunOptions options = Options(tree.Root(), {"*.cpp"});
  options.searchEnabled = true;
  const CountSummary summary = RunCount(fs, sink, options);
  EXPECT_EQ(sink.log.back(), "Die Zeichenfolge \"\" wurde 0 mal gezählt!");
  EXPECT_EQ(summary.searchMessage, sink.log.back());
}

// 1234 lines with one hit each: the row shows "1.234" with a dot for the thousands, while the
// search message at the end writes the plain 1234.
TEST(RunCountTest, LargeCountsAreGroupedButTheSearchTotalIsNot) {
  testing::TempTree tree;
  std::string content;
  for (int i = 0; i < 1234; ++i) content += "class\n";
  tree.File("big.cpp", content);
  PosixFileSystem fs;
  testing::RecordingSink sink;
  RunOptions options = Options(tree.Root(), {"*.cpp"});
  options.searchEnabled = true;
  options.searchText = "class";
  RunCount(fs, sink, options);
  EXPECT_EQ(sink.rows[0].hits, "1.234");
  EXPECT_EQ(sink.rows[0].lines, "1.234");
  EXPECT_EQ(sink.log.back(), "Die Zeichenfolge \"class\" wurde 1234 mal gezählt!");
}

// Each mask still gets its header, empty entry and separator, so two masks fill the first six
// entries before the summary.
TEST(RunCountTest, MissingDirectoryIsNoError) {
  PosixFileSystem fs;
  testing::RecordingSink sink;
  RunCount(fs, sink, Options("/does/not/exist", {"*.cpp", "*.h"}));
  EXPECT_THAT(
      std::vector<std::string>(sink.log.begin(), sink.log.begin() + 6),
      ElementsAre("Suche /does/not/exist*.cpp", "", kSep, "Suche /does/not/exist*.h", "", kSep));
}

}  // namespace
}  // namespace tallisk

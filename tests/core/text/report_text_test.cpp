/*
 * Checks the text made from one file's figures in three forms: the log entry, the entry with a
 * path given by the caller, and the result row. The same figures go into each case, so differences
 * in the output come from the path, the language and the joined flag alone.
 */
#include "core/text/report_text.h"
#include "core/syntax/language.h"

#include <gtest/gtest.h>

#include <string>

namespace tallisk {
namespace {

struct EntryCase {
  const char* name;
  std::string path;
  // When set, the log entry is the path alone, and the full entry keeps its frame but leaves the
  // figures blank.
  bool joined;
  bool syntax;
  std::string logEntry;    // FileLogEntry
  std::string wholeEntry;  // FileEntry with the full path, as the status line echoes a row
};

// One formatter serves the log, the report and the status line's echo of a row.
TEST(ReportTextTest, AFileHasOneEntryWhereverItIsShown) {
  // 76 bytes long, so the log cuts it at the second slash and the a's vanish; the full entry keeps
  // them.
  const std::string longPath = "/" + std::string(40, 'a') + "/" + std::string(30, 'b') + ".cpp";
  const std::string cutPath = "/" + std::string(30, 'b') + ".cpp";
  const EntryCase cases[] = {
      {"Counted", "/src/main.cpp", false, false,
       "/src/main.cpp (1.234 Zeilen, 35.20 Kb, 30.123 Zeichen)",
       "/src/main.cpp (1.234 Zeilen, 35.20 Kb, 30.123 Zeichen)"},
      {"Syntax", "/src/main.cpp", false, true,
       "/src/main.cpp (1.234 Zeilen, 1.000 Code, 200 Kommentar, 34 leer, 35.20 Kb, 30.123 Zeichen)",
       "/src/main.cpp (1.234 Zeilen, 1.000 Code, 200 Kommentar, 34 leer, 35.20 Kb, 30.123 "
       "Zeichen)"},
      {"LongPathIsCutInTheLogOnly", longPath, false, false,
       "..." + cutPath + " (1.234 Zeilen, 35.20 Kb, 30.123 Zeichen)",
       longPath + " (1.234 Zeilen, 35.20 Kb, 30.123 Zeichen)"},
      {"Joined", "/src/main.cpp", true, false, "/src/main.cpp",
       "/src/main.cpp ( Zeilen, ,  Zeichen)"},
      {"JoinedLongPath", longPath, true, false, "..." + cutPath,
       longPath + " ( Zeilen, ,  Zeichen)"},
  };
  // Code, comments and blanks add up to the lines: 1000 + 200 + 34 = 1234. The size gives 36045 /
  // 1024 = 35.20 Kb.
  TCountStats stats;
  stats.Lines = 1234;
  stats.Size = 36045;
  stats.Chars = 30123;
  stats.Code = 1000;
  stats.Comments = 200;
  stats.Blanks = 34;
  stats.SearchHits = 5;
  for (const EntryCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A null language leaves out the code, comment and blank figures although the stats hold them.
    const FileReport file{.mask = "*.cpp",
                          .path = c.path,
                          .stats = stats,
                          .language = c.syntax ? LanguageOfFile(c.path) : nullptr,
                          .joined = c.joined};
    EXPECT_EQ(FileLogEntry(file), c.logEntry);
    EXPECT_EQ(FileEntry(c.path, file), c.wholeEntry);
    const ResultRow row = FileResultRow(file);
    EXPECT_EQ(row.path, c.path);
    // Blank, not "0": the hits are 5 here even for a joined file, so the flag decides and not the
    // value.
    EXPECT_EQ(row.hits, c.joined ? "" : "5");
  }
}

}  // namespace
}  // namespace tallisk

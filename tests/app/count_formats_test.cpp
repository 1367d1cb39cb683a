// The formats of tallisk-count's output: csv, json and the report's tables, over one small tree.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/run_tool.h"
#include "app/structured_reader.h"
#include "core/text/OrvoTools.h"
#include "support/temp_tree.h"

namespace tallisk {
namespace {

using testing::FileRecords;
using testing::Plus;
using Result = testing::ToolResult;
using testing::RunTool;
using testing::Unhex;

// GoogleTest constructs the fixture anew for each test, so a test can add files to the tree
// without changing what the others count. The expected numbers below are worked out by hand from
// the contents written here, so changing one byte shifts lines, characters, bytes or hits in
// several tests at once.
class FormatsTest : public ::testing::Test {
 protected:
  FormatsTest() {
    // 21 bytes on 3 lines, one of them blank; the 18 characters leave out the line ends. Under -c
    // line only the // comment counts, not the block comment, so this file adds 1 comment and, for
    // -s x, 1 hit.
    tree.File("a.cpp", "// c\n\nx = 1; /* y */\n");
    tree.File("b.h", "CLASS\nx\n");
    tree.File("sub/c.cpp", "{\n");
    // The comma and the quotes in the name force csv to quote the path and json to escape it. The
    // content has 6 bytes but 3 characters, as neither \r\n nor \n counts as characters. Its lines
    // x and xx add 2 hits to the expected totals, not 3.
    tree.File("sub/d, \"e\".cpp", "x\r\nxx\n");
  }
  // The third mask, ?.cpp, finds a.cpp and sub/c.cpp a second time, so these arguments also show
  // that a plain count takes a file once per mask that finds it. The order of the masks is the
  // order of the records.
  std::vector<std::string> Args(const std::string& format) const {
    return {"--format", format, "-c",  "line", "-s",    "x",        "-t",
            "*.cpp",    "-t",   "*.h", "-t",   "?.cpp", tree.Root()};
  }
  testing::TempTree tree;
};

// Runs one count in three formats and compares them after parsing, not as raw text: ReadStructured
// brings csv and json to one common form, in which equal records mean equal content whatever the
// quoting and escaping.
TEST_F(FormatsTest, CsvAndJsonListTheReportsFilesAndNumbers) {
  const Result report = RunTool(Args("report"));
  const Result csv = RunTool(Args("csv"));
  const Result json = RunTool(Args("json"));
  for (const Result* r : {&report, &csv, &json}) {
    EXPECT_EQ(r->status, kExitOk);
    EXPECT_EQ(r->err, "");
  }
  const std::optional<std::string> csvRead = testing::ReadStructured("csv", csv.out);
  const std::optional<std::string> jsonRead = testing::ReadStructured("json", json.out);
  // Both optionals are dereferenced from here on, so the test must stop when either output could
  // not be read; the raw texts are printed to show why.
  ASSERT_TRUE(csvRead && jsonRead) << csv.out << json.out;
  const std::vector<std::string> records = FileRecords(*csvRead);
  EXPECT_EQ(FileRecords(*jsonRead), records);
  ASSERT_EQ(records.size(), 6u);  // a, c and "d" under *.cpp, b.h, a and c again under ?.cpp

  // Every record, formatted as the report formats it, is the report's entry at its place.
  std::vector<std::string> entries = testing::TextLines(report.out);
  // Only the entries of files hold " Zeilen, " with a comma. Headings, separators and a summary
  // line such as "12 Zeilen gesamt" drop out, and what stays matches the records index by index.
  std::erase_if(entries, [](const std::string& e) { return e.find(" Zeilen, ") == e.npos; });
  // The loop uses one index for both lists, so unequal lengths must end the test before it.
  ASSERT_EQ(entries.size(), records.size()) << report.out;
  for (std::size_t i = 0; i < records.size(); ++i) {
    // The path stands in hex in a record, so >> reads it as one word even where the file name
    // holds a blank. The words have to be read in the order of the csv columns.
    std::istringstream fields(records[i]);
    std::string type, path, lines, chars, bytes, comments, hits, blanks;
    fields >> type >> path >> lines >> chars >> bytes >> comments >> hits >> blanks;
    // Rebuilds the report's line from the plain numbers: 2 lines, 6 characters and 8 bytes for b.h
    // become "(2 Zeilen,  8.00 Byte, 6 Zeichen)". The path is cut to 60 the way the report does
    // it, as the temporary root may be long. Comments, hits and blanks have no place in an entry
    // and are compared through the totals.
    EXPECT_EQ(entries[i], ShortenPath(Unhex(path), 60) + " (" + GroupThousands(lines) +
                              " Zeilen, " + FormatFileSize(std::stoll(bytes)) + ", " +
                              GroupThousands(chars) + " Zeichen)");
  }
  EXPECT_EQ(testing::TextLines(*jsonRead).front(), "directory " + testing::Hex(tree.Root()));
  EXPECT_EQ(
      testing::TextLines(*jsonRead)[1],
      "types " + testing::Hex("*.cpp") + " " + testing::Hex("*.h") + " " + testing::Hex("?.cpp"));

  // The totals of json, of both summaries and of the report are the same numbers.
  const std::string totals = testing::TextLines(*jsonRead).back();
  // files lines chars bytes comments hits blanks
  EXPECT_EQ(totals, "totals 6 12 47 60 2 5 2");
  EXPECT_EQ(testing::TextLines(
                *testing::ReadStructured("csv", RunTool(Plus(Args("csv"), {"--summary"})).out)),
            std::vector<std::string>{"6 12 47 60 2 5 2"});
  EXPECT_EQ(testing::TextLines(
                *testing::ReadStructured("json", RunTool(Plus(Args("json"), {"--summary"})).out)),
            std::vector<std::string>{totals});
  // The first text starts with a line break so that a longer number with the same ending, such as
  // 112, cannot match.
  for (const char* summary : {"\n12 Zeilen gesamt\n47 Zeichen gesamt\n60.00 Byte gesamt\n"
                              "6 Dateien gesamt\n2 Kommentare gesamt\n",
                              "\"x\" wurde 5 mal"}) {
    EXPECT_NE(report.out.find(summary), std::string::npos) << summary;
  }
}

// Compares the whole text, which fixes the layout too: one object per line, with a comma between
// entries and none after the last. Neither -c nor -s is given, so comments and hits are 0 although
// b.h holds an x.
TEST_F(FormatsTest, JsonIsOneDocumentWithAFilePerLine) {
  // The file is created without content; it must still be listed, with 0 in every number.
  tree.File("sub/e.txt");
  const Result r = RunTool({"--format", "json", "-t", "*.h", "-t", "*.txt", tree.Root()});
  EXPECT_EQ(r.status, kExitOk);
  EXPECT_EQ(r.out,
            "{\n  \"directory\": \"" + tree.Root() +
                "\",\n  \"types\": [\"*.h\",\"*.txt\"],\n  \"files\": [\n    "
                "{\"type\":\"*.h\",\"path\":\"" +
                tree.Path("b.h") +
                "\",\"lines\":2,\"chars\":6,\"bytes\":8,\"comments\":0,\"hits\":0,\"blanks\":0},"
                "\n    "
                "{\"type\":\"*.txt\",\"path\":\"" +
                tree.Path("sub/e.txt") +
                "\",\"lines\":0,\"chars\":0,\"bytes\":0,\"comments\":0,\"hits\":0,\"blanks\":0}"
                "\n  ],\n"
                "  \"totals\": {\"files\":2,\"lines\":2,\"chars\":6,\"bytes\":8,"
                "\"comments\":0,\"hits\":0,\"blanks\":0}\n}\n");
}

// Masks that find nothing leave the frame intact: json keeps all its keys, with an empty list and
// totals of 0, and csv keeps its header row, so a reader of either needs no special case.
TEST_F(FormatsTest, NoFileStillGivesAWholeDocumentAndAHeader) {
  const Result json = RunTool({"--format", "json", "-t", "*.none", tree.Root()});
  EXPECT_EQ(json.out, "{\n  \"directory\": \"" + tree.Root() +
                          "\",\n  \"types\": [\"*.none\"],\n  \"files\": [],\n  \"totals\": "
                          "{\"files\":0,\"lines\":0,\"chars\":0,\"bytes\":0,\"comments\":0,"
                          "\"hits\":0,\"blanks\":0}\n}\n");
  EXPECT_EQ(RunTool({"--format", "csv", "-t", "*.none", tree.Root()}).out,
            "type,path,lines,chars,bytes,comments,hits,blanks\n");
}

// Blank lines stand in their own last column, also when the lines total leaves them out.
TEST_F(FormatsTest, BlankLinesAreTheirOwnNumberWhateverTheLinesTotalSays) {
  // a.cpp has 3 lines, one of them blank. With --no-blank-lines the lines fall to 2, while blanks
  // stays 1 and the 18 characters and 21 bytes do not change.
  for (const bool blank : {true, false}) {
    std::vector<std::string> args = {"--format", "csv", "-t", "a.cpp", tree.Root()};
    if (!blank) args.insert(args.begin(), "--no-blank-lines");
    const std::string lines = blank ? "3" : "2";
    EXPECT_EQ(RunTool(args).out, "type,path,lines,chars,bytes,comments,hits,blanks\na.cpp," +
                                     tree.Path("a.cpp") + "," + lines + ",18,21,0,0,1\n");
    // args still holds --no-blank-lines in the second pass, so the summary is checked under the
    // same setting as the list.
    args.insert(args.begin(), "--summary");
    EXPECT_EQ(RunTool(args).out,
              "files,lines,chars,bytes,comments,hits,blanks\n1," + lines + ",18,21,0,0,1\n");
  }
}

// One total per type in walk order, then the total, in which a file that several types find
// counts once; also a file that only later types find (read ahead by the first walk).
TEST_F(FormatsTest, ByTypeTotalsFollowTheSummaryInEveryFormat) {
  // Masks ignore case, so b.h is found by both ?.h and *.H, and a.cpp by both *.cpp and a.*. The
  // walks add up to 3 + 1 + 1 + 1 = 6 files and 13 lines, but the total row has 4 files and 8
  // lines. *.none keeps its row, filled with zeros.
  const std::vector<std::string> args = {"--by-type", "-c", "line",   "-s",       "x",   "-t",
                                         "*.cpp",     "-t", "?.h",    "-t",       "*.H", "-t",
                                         "a.*",       "-t", "*.none", tree.Root()};
  EXPECT_EQ(RunTool(Plus(args, {"--format", "csv", "--summary"})).out,
            "type,files,lines,chars,bytes,comments,hits,blanks\n"
            "*.cpp,3,6,22,29,1,3,1\n"
            "?.h,1,2,6,8,0,1,0\n"
            "*.H,1,2,6,8,0,1,0\n"
            "a.*,1,3,18,21,1,1,1\n"
            "*.none,0,0,0,0,0,0,0\n"
            ",4,8,28,37,1,4,1\n");

  const Result report = RunTool(args);
  EXPECT_EQ(report.status, kExitOk);
  // Starts inside the summary, so both ways of counting stand in one text: the summary adds up the
  // walks and has 6 hits and 2 comments, while the Gesamt row takes each file once and has 4 and
  // 1.
  const std::string table =
      "\n2 Kommentare gesamt\n\nDie Zeichenfolge \"x\" wurde 6 mal gezählt!\n\n"
      "Summen je Dateityp:\n\n"
      "Typ     Dateien  Zeilen  Zeichen  Bytes  Kommentare  Treffer  Leerzeilen\n"
      "*.cpp         3       6       22     29           1        3           1\n"
      "?.h           1       2        6      8           0        1           0\n"
      "*.H           1       2        6      8           0        1           0\n"
      "a.*           1       3       18     21           1        1           1\n"
      "*.none        0       0        0      0           0        0           0\n"
      "Gesamt        4       8       28     37           1        4           1\n";
  EXPECT_TRUE(report.out.ends_with(table)) << report.out;
  // The bytes are those of the four walks that find something, 29 + 8 + 8 + 21 = 66. The substr
  // drops the summary lines at the start of table, which are already written out here, and keeps
  // the part from the blank line before "Summen".
  EXPECT_EQ(RunTool(Plus(args, {"--summary"})).out,
            "Zusammenfassung:\n\n13 Zeilen gesamt\n52 Zeichen gesamt\n66.00 Byte gesamt\n"
            "6 Dateien gesamt\n2 Kommentare gesamt\n\nDie Zeichenfolge \"x\" wurde 6 mal "
            "gezählt!" +
                table.substr(table.find("\n\nSummen")));

  // json carries both countings in one object: the outer numbers add up the walks, 6 files and 66
  // bytes, and the last entry of "types", whose type is empty, takes each file once, 4 files and
  // 37 bytes.
  const std::string json = RunTool(Plus(args, {"--format", "json"})).out;
  EXPECT_NE(json.find("\n  \"totals\": {\"files\":6,\"lines\":13,\"chars\":52,\"bytes\":66,"
                      "\"comments\":2,\"hits\":6,\"blanks\":2,\"types\":[{\"type\":\"*.cpp\","
                      "\"files\":3,\"lines\":6,\"chars\":22,\"bytes\":29,\"comments\":1,"
                      "\"hits\":3,\"blanks\":1},"),
            std::string::npos)
      << json;
  EXPECT_TRUE(
      json.ends_with(",{\"type\":\"\",\"files\":4,\"lines\":8,\"chars\":28,"
                     "\"bytes\":37,\"comments\":1,\"hits\":4,\"blanks\":1}]}\n}\n"))
      << json;
}

// In csv the list of files and the totals per type have different columns, so --by-type is refused
// there unless --summary drops the list. A join is refused too, as its totals hold only files and
// bytes.
TEST_F(FormatsTest, ByTypeNeedsACountAndInCsvTheSummary) {
  EXPECT_EQ(RunTool({"--by-type", "--format", "csv", tree.Root()}).status, kExitUsage);
  EXPECT_EQ(RunTool({"--by-type", "--join", tree.Path("all.txt"), tree.Root()}).status, kExitUsage);
}

// The size is padded on the left, so " 8.00" is as wide as "60.00". The line on comments appears
// even without -c, whereas the sentence on the text searched for depends on -s.
TEST_F(FormatsTest, SummaryPrintsOnlyTheTotals) {
  const std::vector<std::string> args = {"--summary", "-t", "*.h", "-s", "x", tree.Root()};
  EXPECT_EQ(
      RunTool(args).out,
      "Zusammenfassung:\n\n2 Zeilen gesamt\n6 Zeichen gesamt\n 8.00 Byte gesamt\n"
      "1 Dateien gesamt\n0 Kommentare gesamt\n\nDie Zeichenfolge \"x\" wurde 1 mal gezählt!\n");
  EXPECT_EQ(RunTool(Plus(args, {"--format", "csv"})).out,
            "files,lines,chars,bytes,comments,hits,blanks\n1,2,6,8,0,1,0\n");
  EXPECT_EQ(RunTool(Plus(args, {"--format", "json"})).out,
            "{\"totals\": {\"files\":1,\"lines\":2,\"chars\":6,\"bytes\":8,\"comments\":0,"
            "\"hits\":1,\"blanks\":0}}\n");
}

TEST(CountCommandTest, SyntaxAddsLanguageCodeAndBlanksInEveryFormat) {
  testing::TempTree tree;
  // The third line holds code, a "//" inside a string and a block comment. Under --syntax it
  // counts as code alone, so the 3 lines split into 1 code, 1 comment and 1 blank.
  tree.File("a.cpp", "// c\n\nx = \"//\"; /* y */\n");
  tree.File("n.zzz", "x\n");  // no known language: counted as without --syntax
  const std::vector<std::string> args = {"-t", "*.cpp", "-t", "*.zzz", tree.Root()};
  const std::string a = tree.Path("a.cpp"), n = tree.Path("n.zzz");
  const Result report = RunTool(Plus(args, {"--syntax"}));
  EXPECT_EQ(report.status, kExitOk);
  EXPECT_NE(
      report.out.find(a + " (3 Zeilen, 1 Code, 1 Kommentar, 1 leer, 24.00 Byte, 21 Zeichen)\n"),
      std::string::npos)
      << report.out;
  // Without a known language the entry shows no split into code, comments and blanks, since those
  // numbers would be a guess.
  EXPECT_NE(report.out.find(n + " (1 Zeilen,  2.00 Byte, 1 Zeichen)\n"), std::string::npos);
  // n.zzz gets no row of its own but is part of Gesamt, which is why 2 files and 4 lines stand
  // below a single row of 1 file and 3 lines.
  EXPECT_NE(report.out.find("1 Kommentare gesamt\n\nSummen je Sprache:\n\n"
                            "Sprache  Dateien  Zeilen  Zeichen  Bytes  Kommentare  Treffer  "
                            "Leerzeilen  Code\n"
                            "C++            1       3       21     24           1        0  "
                            "         1     1\n"
                            "Gesamt         2       4       22     26           1        0  "
                            "         1     1\n"),
            std::string::npos)
      << report.out;
  // An unknown language leaves both language and code empty, which keeps "not known" apart from a
  // code count of 0; json writes null for the same two fields.
  EXPECT_EQ(RunTool(Plus(args, {"--syntax", "--format", "csv"})).out,
            "type,path,lines,chars,bytes,comments,hits,blanks,language,code,generated\n*.cpp," + a +
                ",3,21,24,1,0,1,C++,1,false\n*.zzz," + n + ",1,1,2,0,0,0,,,false\n");
  // --by-language counts by syntax without --syntax being given. The last row, with an empty
  // language, is the total and includes n.zzz.
  EXPECT_EQ(RunTool(Plus(args, {"--by-language", "--format", "csv", "--summary"})).out,
            "language,files,lines,chars,bytes,comments,hits,blanks,code\n"
            "C++,1,3,21,24,1,0,1,1\n,2,4,22,26,1,0,1,1\n");
  EXPECT_EQ(RunTool(Plus(args, {"--by-language", "--format", "json", "--summary"})).out,
            "{\"totals\": {\"files\":2,\"lines\":4,\"chars\":22,\"bytes\":26,\"comments\":1,"
            "\"hits\":0,\"blanks\":1,\"code\":1,\"languages\":[{\"language\":\"C++\",\"files\":1,"
            "\"lines\":3,\"chars\":21,\"bytes\":24,\"comments\":1,\"hits\":0,\"blanks\":1,"
            "\"code\":1},{\"language\":\"\",\"files\":2,\"lines\":4,\"chars\":22,\"bytes\":26,"
            "\"comments\":1,\"hits\":0,\"blanks\":1,\"code\":1}]}}\n");
  const std::string json = RunTool(Plus(args, {"--syntax", "--format", "json"})).out;
  EXPECT_NE(
      json.find("\"hits\":0,\"blanks\":1,\"language\":\"C++\",\"code\":1,\"generated\":false}"),
      std::string::npos)
      << json;
  EXPECT_NE(
      json.find("\"hits\":0,\"blanks\":0,\"language\":null,\"code\":null,\"generated\":false}"),
      std::string::npos);
}

TEST_F(FormatsTest, JoinListsTheCopiedFiles) {
  // The joined file goes to a second tree, so it never lies in the directory being walked.
  testing::TempTree out;
  const std::vector<std::string> args = {"--join", out.Path("all.txt"), "-t", "*.h", tree.Root()};
  const std::string b = tree.Path("b.h");
  EXPECT_EQ(RunTool(Plus(args, {"--format", "csv"})).out, "type,path,bytes\n*.h," + b + ",8\n");
  EXPECT_EQ(RunTool(Plus(args, {"--format", "json"})).out,
            "{\n  \"directory\": \"" + tree.Root() +
                "\",\n  \"types\": [\"*.h\"],\n  \"files\": [\n    {\"type\":\"*.h\",\"path\":\"" +
                b + "\",\"bytes\":8}\n  ],\n  \"totals\": {\"files\":1,\"bytes\":8}\n}\n");
  EXPECT_EQ(RunTool(Plus(args, {"--format", "csv", "--summary"})).out, "files,bytes\n1,8\n");
  EXPECT_EQ(RunTool(Plus(args, {"--format", "json", "--summary"})).out,
            "{\"totals\": {\"files\":1,\"bytes\":8}}\n");
  EXPECT_EQ(RunTool(Plus(args, {"--summary"})).out,
            "Zusammenfassung:\n\n 8.00 Byte gesamt\n1 Dateien gesamt\n");
  // Five runs have written this target and it holds one copy, so a run replaces the file instead
  // of appending. The line ends become \r\n, which makes 10 bytes here, while the 8 in the lists
  // are the size of b.h itself.
  EXPECT_EQ(testing::ReadBytes(out.Path("all.txt")), "CLASS\r\nx\r\n");
}

// Each path in turn, its sections as for one, then one summary; a file named is counted once
// under no type, whatever the types.
TEST_F(FormatsTest, SeveralPathsAndFilesMakeOneRun) {
  testing::TempTree other;
  other.File("x.h", "a\n\n");
  const std::string b = tree.Path("b.h");
  // b is named twice and counts each time: b, x.h under two masks and b again make 4 files and 8 +
  // 3 + 3 + 8 = 22 bytes. Whatever follows "--" is read as a path, so Plus has to put its options
  // before it.
  const std::vector<std::string> args = {"-t", "*.h", "-t", "?.h", "--", b, other.Root(), b};
  const Result report = RunTool(args);
  EXPECT_EQ(report.status, kExitOk);
  const std::string bEntry = b + " (2 Zeilen,  8.00 Byte, 6 Zeichen)\n";
  const std::string xEntry = other.Path("x.h") + " (2 Zeilen,  3.00 Byte, 1 Zeichen)\n";
  const std::string sep = std::string(65, '_') + "\n";
  EXPECT_EQ(report.out, "Datei " + b + "\n\n" + bEntry + sep + "Suche " + other.Root() + "*.h\n\n" +
                            xEntry + sep + "Suche " + other.Root() + "?.h\n\n" + xEntry + sep +
                            "Datei " + b + "\n\n" + bEntry + sep +
                            "Zusammenfassung:\n\n8 Zeilen gesamt\n14 Zeichen gesamt\n"
                            "22.00 Byte gesamt\n4 Dateien gesamt\n0 Kommentare gesamt\n");

  EXPECT_EQ(RunTool(Plus(args, {"--format", "csv"})).out,
            "type,path,lines,chars,bytes,comments,hits,blanks\n," + b + ",2,6,8,0,0,0\n*.h," +
                other.Path("x.h") + ",2,1,3,0,0,1\n?.h," + other.Path("x.h") + ",2,1,3,0,0,1\n," +
                b + ",2,6,8,0,0,0\n");
  const std::string json = RunTool(Plus(args, {"--format", "json"})).out;
  // rfind with position 0 can match only at the very start, so 0u means the text begins this way.
  // Several paths are listed under "paths", where a single directory has "directory", and a file
  // named has an empty type.
  EXPECT_EQ(json.rfind("{\n  \"paths\": [\"" + b + "\",\"" + other.Root() + "\",\"" + b +
                           "\"],\n  \"types\": [\"*.h\",\"?.h\"],\n  \"files\": [\n    "
                           "{\"type\":\"\",\"path\":\"" +
                           b + "\",",
                       0),
            0u)
      << json;
  // One file alone is listed as a path too; the types do not matter to it.
  EXPECT_EQ(RunTool({"--format", "json", "--summary", "-t", "*.none", b}).out,
            "{\"totals\": {\"files\":1,\"lines\":2,\"chars\":6,\"bytes\":8,\"comments\":0,"
            "\"hits\":0,\"blanks\":0}}\n");
  // Under --by-type a file named has no type: it adds to the total only.
  EXPECT_EQ(RunTool(Plus(args, {"--format", "csv", "--summary", "--by-type"})).out,
            "type,files,lines,chars,bytes,comments,hits,blanks\n*.h,1,2,1,3,0,0,1\n"
            "?.h,1,2,1,3,0,0,1\n,3,6,13,19,0,0,1\n");
}

// Names with every byte that CSV or JSON must quote, escape or cannot hold as text, found by
// a mask and under a directory that need the same care.
}  // namespace
}  // namespace tallisk

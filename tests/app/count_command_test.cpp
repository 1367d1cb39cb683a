#include "app/count_command.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "app/fd_output_buffer.h"
#include "app/structured_reader.h"
#include "core/text/OrvoTools.h"
#include "platform/io_error.h"
#include "platform/posix_file_system.h"
#include "support/faulty_file_system.h"
#include "support/hooked_file_system.h"
#include "support/temp_tree.h"

namespace tallisk {
namespace {

struct Result {
  int status;
  std::string out;
  std::string err;
};

Result RunTool(std::vector<std::string> args, FileSystem& fs) {
  args.insert(args.begin(), "tallisk-count");
  std::vector<const char*> argv;
  for (const std::string& arg : args) argv.push_back(arg.c_str());
  std::ostringstream out, err;
  const int status = RunCountCommand(static_cast<int>(argv.size()), argv.data(), out, err, fs);
  return {status, out.str(), err.str()};
}

Result RunTool(std::vector<std::string> args) {
  PosixFileSystem fs;
  return RunTool(std::move(args), fs);
}

std::vector<std::string> Plus(std::vector<std::string> args, std::vector<std::string> more) {
  args.insert(args.begin(), more.begin(), more.end());
  return args;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The file records of structured_reader.py's output, without its directory, types and totals.
std::vector<std::string> FileRecords(const std::string& read) {
  std::vector<std::string> records = Lines(read);
  std::erase_if(records, [](const std::string& line) {
    return line.starts_with("directory ") || line.starts_with("types ") ||
           line.starts_with("totals ");
  });
  return records;
}

std::string Unhex(const std::string& hex) {
  std::string bytes;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
    bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
  }
  return bytes;
}

std::string Grouped(const std::string& digits) {
  return GroupThousands(digits);
}

TEST(CountCommandTest, CountsWithTheOptionsGiven) {
  testing::TempTree tree;
  tree.File("a.cpp", "// c\n\nx = 1; /* y */\n");
  tree.File("b.h", "CLASS\n");
  tree.File("sub/c.cpp", "{\n");
  const Result r = RunTool({"-t", "*.cpp", "--no-recurse", "--no-blank-lines", "--no-comment-lines",
                            "-c", "line", "-c", "/*", "-s", "x", tree.Root()});
  EXPECT_EQ(r.status, kExitOk);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out, "Suche " + tree.Root() + "*.cpp\n\n" + tree.Path("a.cpp") +
                       " (1 Zeilen, 21.00 Byte, 14 Zeichen)\n" + std::string(65, '_') +
                       "\nZusammenfassung:\n\n1 Zeilen gesamt\n14 Zeichen gesamt\n"
                       "21.00 Byte gesamt\n1 Dateien gesamt\n1 Kommentare gesamt\n\n"
                       "Die Zeichenfolge \"x\" wurde 1 mal gezählt!\n");
}

TEST(CountCommandTest, DefaultsToCppThenHInTheCurrentDirectory) {
  testing::TempTree tree;
  tree.File("a.cpp", "x\n");
  tree.File("b.h", "y\n");
  tree.File("sub/c.cpp", "{\n");
  const std::string before = std::filesystem::current_path().string();
  ASSERT_EQ(chdir(tree.Root().c_str()), 0);
  const Result r = RunTool({});
  ASSERT_EQ(chdir(before.c_str()), 0);
  EXPECT_EQ(r.status, kExitOk);
  // The current directory ends in "/", so the headers read as the window's would.
  EXPECT_EQ(r.out.rfind("Suche " + tree.Root() + "/*.cpp\n\n" + tree.Path("a.cpp") + " (", 0), 0u)
      << r.out;
  EXPECT_NE(r.out.find(tree.Path("sub/c.cpp")), std::string::npos);
  EXPECT_NE(r.out.find("Suche " + tree.Root() + "/*.h\n"), std::string::npos);
  EXPECT_NE(r.out.find("3 Dateien gesamt\n"), std::string::npos);
}

TEST(CountCommandTest, JoinWritesTheFileAndPrintsItsLog) {
  testing::TempTree tree;
  tree.File("in/a.cpp", "a\nb");
  const Result r = RunTool({"--join", tree.Path("out.txt"), "-t", "*.cpp", tree.Path("in")});
  EXPECT_EQ(r.status, kExitOk);
  EXPECT_EQ(testing::ReadBytes(tree.Path("out.txt")), "a\r\nb\r\n");
  EXPECT_EQ(r.out, "Suche " + tree.Path("in") + "*.cpp\n\n" + tree.Path("in/a.cpp") + "\n" +
                       std::string(65, '_') + "\n");
}

TEST(CountCommandTest, InputOutputErrorKeepsTheLogSoFarAndExitsWithOne) {
  testing::TempTree tree;
  tree.File("a.txt", "a\n");
  tree.File("b.txt", "kept\n");
  const Result r = RunTool({"--join", tree.Path("b.txt"), "-t", "*.txt", tree.Root()});
  EXPECT_EQ(r.status, kExitError);
  EXPECT_EQ(r.out, "Suche " + tree.Root() + "*.txt\n\n" + tree.Path("a.txt") + "\n");
  EXPECT_EQ(r.err, "tallisk-count: " + tree.Path("b.txt") + ": E/A-Fehler 32.\n");
  // The chosen output is replaced only by a join that succeeds.
  EXPECT_EQ(testing::ReadBytes(tree.Path("b.txt")), "kept\n");
}

TEST(CountCommandTest, BadUsageExitsWithTwo) {
  for (const std::vector<std::string>& args : {std::vector<std::string>{"-c", "hash"},
                                               {"--bogus"},
                                               {"--join", "x", "a", "b"},
                                               {"-t"},
                                               {"--no-recurse=3"},
                                               {"--format", "xml"},
                                               {"-j", "-1"},
                                               {""},
                                               {"-t", "*.cpp", "--", ""}}) {
    const Result r = RunTool(args);
    EXPECT_EQ(r.status, kExitUsage) << args[0] << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("tallisk-count: "), std::string::npos);
    EXPECT_NE(r.err.find("--no-recurse"), std::string::npos);  // the usage follows
  }
}

TEST(CountCommandTest, HelpAndVersion) {
  EXPECT_EQ(RunTool({"--version"}).out, "1.3\n");
  const Result help = RunTool({"--help"});
  EXPECT_EQ(help.status, kExitOk);
  EXPECT_NE(help.out.find("--join"), std::string::npos);
}

// The tree of the tests above, with a name that needs quoting and a second mask that finds
// a file again. Comments "//", hits for "x".
class FormatsTest : public ::testing::Test {
 protected:
  FormatsTest() {
    tree.File("a.cpp", "// c\n\nx = 1; /* y */\n");
    tree.File("b.h", "CLASS\nx\n");
    tree.File("sub/c.cpp", "{\n");
    tree.File("sub/d, \"e\".cpp", "x\r\nxx\n");
  }
  std::vector<std::string> Args(const std::string& format) const {
    return {"--format", format, "-c",  "line", "-s",    "x",        "-t",
            "*.cpp",    "-t",   "*.h", "-t",   "?.cpp", tree.Root()};
  }
  testing::TempTree tree;
};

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
  ASSERT_TRUE(csvRead && jsonRead) << csv.out << json.out;
  const std::vector<std::string> records = FileRecords(*csvRead);
  EXPECT_EQ(FileRecords(*jsonRead), records);
  ASSERT_EQ(records.size(), 6u);  // a, c and "d" under *.cpp, b.h, a and c again under ?.cpp

  // Every record, formatted as the report formats it, is the report's entry at its place.
  std::vector<std::string> entries = Lines(report.out);
  std::erase_if(entries, [](const std::string& e) { return e.find(" Zeilen, ") == e.npos; });
  ASSERT_EQ(entries.size(), records.size()) << report.out;
  for (std::size_t i = 0; i < records.size(); ++i) {
    std::istringstream fields(records[i]);
    std::string type, path, lines, chars, bytes, comments, hits, blanks;
    fields >> type >> path >> lines >> chars >> bytes >> comments >> hits >> blanks;
    EXPECT_EQ(entries[i], ShortenPath(Unhex(path), 60) + " (" + Grouped(lines) + " Zeilen, " +
                              FormatFileSize(std::stoll(bytes)) + ", " + Grouped(chars) +
                              " Zeichen)");
  }
  EXPECT_EQ(Lines(*jsonRead).front(), "directory " + testing::Hex(tree.Root()));
  EXPECT_EQ(Lines(*jsonRead)[1], "types " + testing::Hex("*.cpp") + " " + testing::Hex("*.h") +
                                     " " + testing::Hex("?.cpp"));

  // The totals of json, of both summaries and of the report are the same numbers.
  const std::string totals = Lines(*jsonRead).back();
  // files lines chars bytes comments hits blanks
  EXPECT_EQ(totals, "totals 6 12 47 60 2 5 2");
  EXPECT_EQ(Lines(*testing::ReadStructured("csv", RunTool(Plus(Args("csv"), {"--summary"})).out)),
            std::vector<std::string>{"6 12 47 60 2 5 2"});
  EXPECT_EQ(Lines(*testing::ReadStructured("json", RunTool(Plus(Args("json"), {"--summary"})).out)),
            std::vector<std::string>{totals});
  for (const char* summary : {"\n12 Zeilen gesamt\n47 Zeichen gesamt\n60.00 Byte gesamt\n"
                              "6 Dateien gesamt\n2 Kommentare gesamt\n",
                              "\"x\" wurde 5 mal"}) {
    EXPECT_NE(report.out.find(summary), std::string::npos) << summary;
  }
}

TEST_F(FormatsTest, JsonIsOneDocumentWithAFilePerLine) {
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
  for (const bool blank : {true, false}) {
    std::vector<std::string> args = {"--format", "csv", "-t", "a.cpp", tree.Root()};
    if (!blank) args.insert(args.begin(), "--no-blank-lines");
    const std::string lines = blank ? "3" : "2";
    EXPECT_EQ(RunTool(args).out, "type,path,lines,chars,bytes,comments,hits,blanks\na.cpp," +
                                     tree.Path("a.cpp") + "," + lines + ",18,21,0,0,1\n");
    args.insert(args.begin(), "--summary");
    EXPECT_EQ(RunTool(args).out,
              "files,lines,chars,bytes,comments,hits,blanks\n1," + lines + ",18,21,0,0,1\n");
  }
}

// One total per type in walk order, then the total, in which a file that several types find
// counts once; also a file that only later types find (read ahead by the first walk).
TEST_F(FormatsTest, ByTypeTotalsFollowTheSummaryInEveryFormat) {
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
  EXPECT_EQ(RunTool(Plus(args, {"--summary"})).out,
            "Zusammenfassung:\n\n13 Zeilen gesamt\n52 Zeichen gesamt\n66.00 Byte gesamt\n"
            "6 Dateien gesamt\n2 Kommentare gesamt\n\nDie Zeichenfolge \"x\" wurde 6 mal "
            "gezählt!" +
                table.substr(table.find("\n\nSummen")));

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

TEST_F(FormatsTest, ByTypeNeedsACountAndInCsvTheSummary) {
  EXPECT_EQ(RunTool({"--by-type", "--format", "csv", tree.Root()}).status, kExitUsage);
  EXPECT_EQ(RunTool({"--by-type", "--join", tree.Path("all.txt"), tree.Root()}).status, kExitUsage);
}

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
  EXPECT_NE(report.out.find(n + " (1 Zeilen,  2.00 Byte, 1 Zeichen)\n"), std::string::npos);
  EXPECT_NE(report.out.find("1 Kommentare gesamt\n\nSummen je Sprache:\n\n"
                            "Sprache  Dateien  Zeilen  Zeichen  Bytes  Kommentare  Treffer  "
                            "Leerzeilen  Code\n"
                            "C++            1       3       21     24           1        0  "
                            "         1     1\n"
                            "Gesamt         2       4       22     26           1        0  "
                            "         1     1\n"),
            std::string::npos)
      << report.out;
  EXPECT_EQ(RunTool(Plus(args, {"--syntax", "--format", "csv"})).out,
            "type,path,lines,chars,bytes,comments,hits,blanks,language,code,generated\n*.cpp," + a +
                ",3,21,24,1,0,1,C++,1,false\n*.zzz," + n + ",1,1,2,0,0,0,,,false\n");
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
  EXPECT_EQ(testing::ReadBytes(out.Path("all.txt")), "CLASS\r\nx\r\n");
}

// Each path in turn, its sections as for one, then one summary; a file named is counted once
// under no type, whatever the types.
TEST_F(FormatsTest, SeveralPathsAndFilesMakeOneRun) {
  testing::TempTree other;
  other.File("x.h", "a\n\n");
  const std::string b = tree.Path("b.h");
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
TEST(CountCommandTest, NastyNamesComeBackByteForByte) {
  testing::TempTree tree;
  const std::string dir = tree.Dir("dir, \"\xff\"");
  const std::vector<std::string> names = {
      "comma,name.txt",       "quote\"name.txt",  "\"quoted\".txt",  "line\nfeed.txt",
      "carriage\rreturn.txt", "crlf\r\nname.txt", "tab\tname.txt",   "-dash.txt",
      "=SUM(1+1).txt",        "+plus.txt",        "@at.txt",         "latin1-\xe4\xf6.txt",
      "umlaut-\xc3\xa4.txt",  "space name .txt",  "back\\slash.txt", "ctrl\x01\x1f.txt"};
  for (const std::string& name : names) tree.File("dir, \"\xff\"/" + name, "x\n");
  const std::string latin1Mask = "*\xe4\xf6.txt";

  std::vector<std::string> expected;
  for (const std::string& name : names) {
    expected.push_back(testing::Hex("*.txt") + " " + testing::Hex(dir + "/" + name));
  }
  expected.push_back(testing::Hex(latin1Mask) + " " + testing::Hex(dir + "/latin1-\xe4\xf6.txt"));
  std::sort(expected.begin(), expected.end());

  for (const char* format : {"csv", "json"}) {
    SCOPED_TRACE(format);
    const Result r = RunTool({"--format", format, "-t", "*.txt", "-t", latin1Mask, dir});
    ASSERT_EQ(r.status, kExitOk) << r.err;
    const std::optional<std::string> read = testing::ReadStructured(format, r.out);
    ASSERT_TRUE(read) << r.out;
    std::vector<std::string> found;
    for (const std::string& record : FileRecords(*read)) {
      found.push_back(record.substr(0, record.find(' ', record.find(' ') + 1)));
    }
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, expected);
    if (std::string(format) == "json") {
      EXPECT_EQ(Lines(*read).front(), "directory " + testing::Hex(dir));
      EXPECT_EQ(Lines(*read)[1], "types " + testing::Hex("*.txt") + " " + testing::Hex(latin1Mask));
      testing::TempTree scratch;
      EXPECT_TRUE(testing::Capture("python3 -m json.tool '" + scratch.File("out.json", r.out) +
                                   "' >/dev/null"));
    }
  }
}

TEST(CountCommandTest, ExcludedNamesArePassedOverFilesAndFoldersAlike) {
  testing::TempTree tree;
  tree.Build({"build", "src"},
             {"a.cpp", "a_test.cpp", "build/b.cpp", "src/c.cpp", "src/build", "src/c_test.cpp"});
  const Result r = RunTool({"--format", "csv", "-t", "*.cpp", "-t", "build", "--exclude", "build",
                            "--exclude", "*_TEST.cpp", tree.Root()});
  EXPECT_EQ(r.status, kExitOk);
  EXPECT_EQ(r.out, "type,path,lines,chars,bytes,comments,hits,blanks\n*.cpp," + tree.Path("a.cpp") +
                       ",0,0,0,0,0,0\n*.cpp," + tree.Path("src/c.cpp") + ",0,0,0,0,0,0\n");
}

TEST(CountCommandTest, JobsGiveTheSameReport) {
  testing::TempTree tree;
  for (int i = 0; i < 40; ++i)
    tree.File("d" + std::to_string(i % 4) + "/f" + std::to_string(i) + ".cpp",
              std::string(i, '\n'));
  const Result one = RunTool({"-j", "1", tree.Root()});
  EXPECT_EQ(one.status, kExitOk);
  EXPECT_EQ(RunTool({"-j", "4", tree.Root()}).out, one.out);
  EXPECT_EQ(RunTool({"--jobs", "0", tree.Root()}).out, one.out);
}

TEST(CountCommandTest, ADirectoryThatCannotBeWalkedIsAUsageErrorNamingIt) {
  testing::TempTree tree;
  const std::string file = tree.File("a.cpp", "x\n");
  struct Case {
    std::string directory;
    std::string reason;
  };
  for (const Case& c :
       {Case{tree.Path("missing"), "Datei oder Verzeichnis nicht gefunden"},
        Case{file + "/", "Ist kein Verzeichnis"}, Case{"/dev/null", "Ist kein Verzeichnis"}}) {
    for (const char* format : {"report", "csv", "json"}) {
      // Nothing is printed, also when a good path comes first.
      const Result r = RunTool({"--format", format, tree.Root(), c.directory});
      EXPECT_EQ(r.status, kExitUsage);
      EXPECT_EQ(r.out, "");
      EXPECT_EQ(r.err, "tallisk-count: " + c.directory + ": " + c.reason + ".\n");
    }
  }
}

TEST(CountCommandTest, KeepGoingNamesTheUnreadableFileAndCountsTheRest) {
  testing::TempTree tree;
  tree.File("a.cpp", "a\n");
  const std::string b = tree.File("b.cpp", "b\n");
  tree.File("c.cpp", "c\n");
  testing::FaultyFileSystem fs(b, 5);
  const Result r = RunTool({"--keep-going", "-t", "*.cpp", tree.Root()}, fs);
  EXPECT_EQ(r.status, kExitError);
  EXPECT_EQ(r.err, "tallisk-count: " + b + ": Dateizugriff verweigert.\n");
  EXPECT_EQ(r.out, "Suche " + tree.Root() + "*.cpp\n\n" + tree.Path("a.cpp") +
                       " (1 Zeilen,  2.00 Byte, 1 Zeichen)\n" + tree.Path("c.cpp") +
                       " (1 Zeilen,  2.00 Byte, 1 Zeichen)\n" + std::string(65, '_') +
                       "\nZusammenfassung:\n\n2 Zeilen gesamt\n2 Zeichen gesamt\n"
                       " 4.00 Byte gesamt\n2 Dateien gesamt\n0 Kommentare gesamt\n");

  const Result json = RunTool({"--keep-going", "--format", "json", "-t", "*.cpp", tree.Root()}, fs);
  EXPECT_EQ(json.status, kExitError);
  EXPECT_EQ(json.err, r.err);
  EXPECT_NE(json.out.find("\"totals\": {\"files\":2,"), std::string::npos) << json.out;
}

// A file two types admit is read once: its error is named once, with its text, and the second
// type reports the file no more than the first.
TEST(CountCommandTest, KeepGoingNamesAFileTwoTypesAdmitOnce) {
  testing::TempTree tree;
  tree.File("ur/a.cpp", "a\n");
  const std::string secret = tree.File("ur/secret.cpp", "s\n");
  testing::FaultyFileSystem fs(secret, 5);
  for (const char* jobs : {"1", "4"}) {
    const Result r =
        RunTool({"--keep-going", "-j", jobs, "-t", "*.cpp", "-t", "s*", tree.Root()}, fs);
    EXPECT_EQ(r.status, kExitError);
    EXPECT_EQ(r.err, "tallisk-count: " + secret + ": Dateizugriff verweigert.\n");
    EXPECT_EQ(r.out.find("secret"), std::string::npos) << r.out;
  }
}

TEST(CountCommandTest, WithoutKeepGoingTheFirstUnreadableFileEndsTheRun) {
  testing::TempTree tree;
  tree.File("a.cpp", "a\n");
  const std::string b = tree.File("b.cpp", "b\n");
  tree.File("c.cpp", "c\n");
  testing::FaultyFileSystem fs(b, 5);
  const Result r = RunTool({"-t", "*.cpp", tree.Root()}, fs);
  EXPECT_EQ(r.status, kExitError);
  EXPECT_EQ(r.err, "tallisk-count: " + b + ": Dateizugriff verweigert.\n");
  EXPECT_EQ(r.out, "Suche " + tree.Root() + "*.cpp\n\n" + tree.Path("a.cpp") +
                       " (1 Zeilen,  2.00 Byte, 1 Zeichen)\n");
}

// The window passes a folder it may not enter over silently; the command line says so and
// ends with status 1, its report unchanged. Every type walks the tree, the message comes once.
TEST(CountCommandTest, AFolderThatMayNotBeEnteredIsNamedAndTheRunGoesOn) {
  testing::TempTree tree;
  tree.File("a.cpp", "a\n");
  tree.File("sub/b.cpp", "b\n");
  tree.File("z/c.h", "c\n");
  testing::HookedFileSystem fs;
  fs.beforeOpenDirectory = [&tree](const std::string& path) {
    if (path == tree.Path("sub/")) throw IoError::FromErrno(EACCES);
  };
  const Result r = RunTool({tree.Root()}, fs);
  EXPECT_EQ(r.status, kExitError);
  EXPECT_EQ(r.err, "tallisk-count: " + tree.Path("sub/") + ": Dateizugriff verweigert.\n");
  EXPECT_EQ(r.out, "Suche " + tree.Root() + "*.cpp\n\n" + tree.Path("a.cpp") +
                       " (1 Zeilen,  2.00 Byte, 1 Zeichen)\n" + std::string(65, '_') + "\nSuche " +
                       tree.Root() + "*.h\n\n" + tree.Path("z/c.h") +
                       " (1 Zeilen,  2.00 Byte, 1 Zeichen)\n" + std::string(65, '_') +
                       "\nZusammenfassung:\n\n2 Zeilen gesamt\n2 Zeichen gesamt\n"
                       " 4.00 Byte gesamt\n2 Dateien gesamt\n0 Kommentare gesamt\n");

  const Result join = RunTool({"--join", tree.Path("all.txt"), tree.Root()}, fs);
  EXPECT_EQ(join.status, kExitError);
  EXPECT_EQ(join.err, r.err);
  EXPECT_EQ(testing::ReadBytes(tree.Path("all.txt")), "a\r\nc\r\n");
}

TEST(CountCommandTest, ADirectoryThatMayNotBeEnteredIsAUsageErrorNamingIt) {
  testing::TempTree tree;
  tree.File("a.cpp", "a\n");
  testing::HookedFileSystem fs;
  fs.beforeOpenDirectory = [&tree](const std::string& path) {
    if (path == tree.Root() + "/") throw IoError::FromErrno(EACCES);
  };
  for (const char* format : {"report", "csv", "json"}) {
    const Result r = RunTool({"--format", format, tree.Root()}, fs);
    EXPECT_EQ(r.status, kExitUsage);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "tallisk-count: " + tree.Root() + ": Dateizugriff verweigert.\n");
  }
}

// The same with real permissions (not for root, who enters every folder).
TEST(CountCommandTest, FoldersWithoutPermissionAreNamed) {
  if (geteuid() == 0) GTEST_SKIP() << "root enters every folder";
  testing::TempTree tree;
  tree.File("a.cpp", "a\n");
  const std::string sub = tree.Dir("sub");
  tree.File("sub/b.cpp", "b\n");
  ASSERT_EQ(chmod(sub.c_str(), 0), 0);
  const Result r = RunTool({"--format", "csv", tree.Root()});
  EXPECT_EQ(r.status, kExitError);
  EXPECT_EQ(r.err, "tallisk-count: " + sub + "/: Dateizugriff verweigert.\n");
  const Result top = RunTool({sub});
  EXPECT_EQ(top.status, kExitUsage);
  EXPECT_EQ(top.out, "");
  chmod(sub.c_str(), 0755);
}

// The same through the real file system, where permissions stop reading (not for root).
TEST(CountCommandTest, KeepGoingPassesOverAFileWithoutReadPermission) {
  if (geteuid() == 0) GTEST_SKIP() << "root reads every file";
  testing::TempTree tree;
  tree.File("a.cpp", "a\n");
  const std::string b = tree.File("b.cpp", "b\n");
  ASSERT_EQ(chmod(b.c_str(), 0), 0);
  const Result r = RunTool({"--keep-going", "--format", "csv", "-t", "*.cpp", tree.Root()});
  EXPECT_EQ(r.status, kExitError);
  EXPECT_EQ(r.err, "tallisk-count: " + b + ": Dateizugriff verweigert.\n");
  EXPECT_EQ(r.out, "type,path,lines,chars,bytes,comments,hits,blanks\n*.cpp," + tree.Path("a.cpp") +
                       ",1,1,2,0,0,0\n");
}

TEST(CountCommandTest, AFailedWriteOfTheOutputEndsTheRunWithItsReason) {
  const int fd = open("/dev/full", O_WRONLY);
  if (fd < 0) GTEST_SKIP() << "no /dev/full";
  testing::TempTree tree;
  tree.File("a.cpp", "a\n");
  for (const char* format : {"report", "csv", "json"}) {
    FdOutputBuffer buffer(fd, "Standardausgabe");
    std::ostream out(&buffer);
    std::ostringstream err;
    const std::vector<const char*> argv = {"tallisk-count", "--format", format,
                                           tree.Root().c_str()};
    EXPECT_EQ(RunCountCommand(4, argv.data(), out, err), kExitError);
    EXPECT_EQ(err.str(), "tallisk-count: Standardausgabe: Zu wenig Speicherplatz.\n");
  }
  close(fd);
}

// Under a small address space a count at many threads starts the threads it can and, where
// an allocation fails, ends with the message and status 1, the output so far written out;
// it never dies of a signal. The counter runs as a program of its own, with a heap of its own.
TEST(CountCommandTest, ASmallAddressSpaceGivesFewerThreadsOrAMessageNeverACrash) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "a sanitizer's shadow memory needs more address space than the test leaves";
#endif
  testing::TempTree tree;
  for (int i = 0; i < 300; ++i) {
    tree.File("d" + std::to_string(i % 7) + "/f" + std::to_string(i) + ".cpp",
              std::string(static_cast<std::size_t>(i % 5), '\n'));
  }
  const std::vector<std::string> args = {TALLISK_COUNT_PROGRAM, "-j",       "15", "--format", "csv",
                                         tree.Path("d0"),       tree.Root()};
  const std::string outPath = tree.Path("out.txt"), errPath = tree.Path("err.txt");
  // The program's status under `megabytes` of address space, 0 for none; -1 for a signal.
  const auto run = [&](std::size_t megabytes) {
    const pid_t child = fork();
    if (child == 0) {
      if (megabytes != 0) {
        const rlimit limit{megabytes << 20, megabytes << 20};
        setrlimit(RLIMIT_AS, &limit);
      }
      const int outFd = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      const int errFd = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      if (outFd < 0 || errFd < 0 || dup2(outFd, 1) < 0 || dup2(errFd, 2) < 0) _exit(99);
      std::vector<char*> argv;
      for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
      argv.push_back(nullptr);
      execv(argv[0], argv.data());
      _exit(98);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child) return 97;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  };
  ASSERT_EQ(run(0), kExitOk);
  const std::string reference = testing::ReadBytes(outPath);
  for (const std::size_t megabytes : {4u, 8u, 12u, 16u, 24u, 32u, 48u, 64u, 100u}) {
    SCOPED_TRACE(std::to_string(megabytes) + " MiB");
    const int status = run(megabytes);
    const std::string out = testing::ReadBytes(outPath), err = testing::ReadBytes(errPath);
    if (status == kExitOk) {
      EXPECT_EQ(out, reference);
      EXPECT_EQ(err, "");
    } else {
      EXPECT_EQ(status, kExitError) << err;
      EXPECT_EQ(err, "tallisk-count: Nicht genügend Hauptspeicher verfügbar.\n");
      EXPECT_EQ(out, reference.substr(0, out.size()));
    }
  }
}

}  // namespace
}  // namespace tallisk

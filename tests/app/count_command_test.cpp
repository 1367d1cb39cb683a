#include "app/count_command.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <vector>

#include "support/temp_tree.h"

namespace tallisk {
namespace {

struct Result {
  int status;
  std::string out;
  std::string err;
};

Result RunTool(std::vector<std::string> args) {
  args.insert(args.begin(), "tallisk-count");
  std::vector<const char*> argv;
  for (const std::string& arg : args) argv.push_back(arg.c_str());
  std::ostringstream out, err;
  const int status = RunCountCommand(static_cast<int>(argv.size()), argv.data(), out, err);
  return {status, out.str(), err.str()};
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
  EXPECT_EQ(r.out.rfind("Suche " + tree.Root() + "*.cpp\n\n" + tree.Path("a.cpp") + " (", 0), 0u)
      << r.out;
  EXPECT_NE(r.out.find(tree.Path("sub/c.cpp")), std::string::npos);
  EXPECT_NE(r.out.find("Suche " + tree.Root() + "*.h\n"), std::string::npos);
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
  const Result r = RunTool({"--join", tree.Path("b.txt"), "-t", "*.txt", tree.Root()});
  EXPECT_EQ(r.status, kExitError);
  EXPECT_EQ(r.out, "Suche " + tree.Root() + "*.txt\n\n" + tree.Path("a.txt") + "\n");
  EXPECT_EQ(r.err, "E/A-Fehler 32.\n");
}

TEST(CountCommandTest, BadUsageExitsWithTwo) {
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"-c", "hash"}, {"--bogus"}, {"a", "b"}, {"-t"}}) {
    const Result r = RunTool(args);
    EXPECT_EQ(r.status, kExitUsage) << args[0];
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

}  // namespace
}  // namespace tallisk

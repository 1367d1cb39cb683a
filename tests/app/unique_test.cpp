#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "app/run_tool.h"
#include "support/temp_tree.h"

namespace tallisk {
namespace {

using testing::RunTool;
using testing::TextLines;

// A copy, a hard link and a symbolic link to a file counted before are passed over, in every
// type that finds them; files that only look alike are counted.
TEST(UniqueTest, CopiesAreCountedOnceAndTheirNumberSaid) {
  testing::TempTree tree;
  const std::string big(300'000, 'x');  // past one read block
  tree.File("a/big.cpp", big + "\n");
  tree.File("a/one.cpp", "int x;\n");
  tree.File("b/copy.cpp", "int x;\n");
  tree.File("b/near.cpp", big + "y");  // the same size, other bytes
  ASSERT_EQ(link(tree.Path("a/one.cpp").c_str(), tree.Path("b/hard.cpp").c_str()), 0);
  ASSERT_EQ(symlink("../a/big.cpp", tree.Path("b/soft.cpp").c_str()), 0);
  const testing::ToolResult r =
      RunTool({"--unique", "-t", "*.cpp", "-t", "????.cpp", "--format", "csv", tree.Root() + "/"});
  ASSERT_EQ(r.status, kExitOk) << r.err;
  const std::string root = tree.Root() + "/";
  EXPECT_EQ(TextLines(r.out),
            (std::vector<std::string>{"type,path,lines,chars,bytes,comments,hits,blanks",
                                      "*.cpp," + root + "a/big.cpp,1,300000,300001,0,0,0",
                                      "*.cpp," + root + "a/one.cpp,1,6,7,0,0,0",
                                      "*.cpp," + root + "b/near.cpp,1,300001,300001,0,0,0",
                                      "????.cpp," + root + "b/near.cpp,1,300001,300001,0,0,0"}));
  EXPECT_EQ(r.err, "tallisk-count: 3 copies of files counted before passed over (--unique)\n");
  const testing::ToolResult json =
      RunTool({"--unique", "--summary", "--format", "json", "-q", tree.Root()});
  EXPECT_EQ(json.out,
            "{\"totals\": {\"files\":3,\"lines\":3,\"chars\":600007,\"bytes\":600009,"
            "\"comments\":0,\"hits\":0,\"blanks\":0,\"copies\":3}}\n");
  EXPECT_EQ(json.err, "");
  // Without it every file counts.
  EXPECT_NE(RunTool({"--summary", "-t", "*.cpp", tree.Root()}).out.find("\n6 Dateien gesamt\n"),
            std::string::npos);
}

}  // namespace
}  // namespace tallisk

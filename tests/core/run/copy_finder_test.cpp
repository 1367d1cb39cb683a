#include "core/run/copy_finder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "platform/posix_file_system.h"
#include "support/temp_tree.h"

namespace tallisk {
namespace {

TEST(CopyFinderTest, SameBytesReadsBothFilesToTheEnd) {
  testing::TempTree tree;
  const std::string big(200'000, 'x');
  const std::string a = tree.File("a", big), b = tree.File("b", big);
  const std::string c = tree.File("c", big + "y"), d = tree.File("d", big.substr(1) + "y");
  PosixFileSystem fs;
  EXPECT_TRUE(SameBytes(fs, a, b));
  EXPECT_FALSE(SameBytes(fs, a, c));  // one longer
  EXPECT_FALSE(SameBytes(fs, a, d));  // the same size, one byte apart at the end
  EXPECT_TRUE(SameBytes(fs, tree.File("e"), tree.File("f")));
  EXPECT_FALSE(SameBytes(fs, a, tree.Path("gone")));
}

// The hash only chooses whom to compare with: equal keys with other bytes are no copy, and
// each stays met first for the files after it.
TEST(CopyFinderTest, ACopyIsConfirmedByteForByte) {
  testing::TempTree tree;
  const std::string one = tree.File("one", "abc"), two = tree.File("two", "xyz");
  const std::string copyOfTwo = tree.File("sub/two", "xyz");
  ASSERT_EQ(symlink(one.c_str(), tree.Path("link").c_str()), 0);
  PosixFileSystem fs;
  CopyFinder finder(fs);
  EXPECT_FALSE(finder.IsCopy(one, 3, 42));
  EXPECT_FALSE(finder.IsCopy(two, 3, 42));  // a collision of the hash: counted
  EXPECT_TRUE(finder.IsCopy(copyOfTwo, 3, 42));
  EXPECT_TRUE(finder.IsCopy(tree.Path("link"), 3, 42));
  EXPECT_FALSE(finder.IsCopy(one, 3, 42));  // the same path again is no copy of itself
  EXPECT_FALSE(finder.IsCopy(tree.File("other", "abc"), 3, 7));  // another hash: not compared
  EXPECT_TRUE(finder.WasCopy(copyOfTwo));
  EXPECT_FALSE(finder.WasCopy(two));
  EXPECT_EQ(finder.copies(), 2);
}

}  // namespace
}  // namespace tallisk

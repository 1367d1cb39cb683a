#include "platform/posix_file_system.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/io_error.h"
#include "support/temp_tree.h"

namespace tallisk {
namespace {

std::vector<std::string> Names(const std::vector<DirEntry>& entries) {
  std::vector<std::string> names;
  for (const DirEntry& entry : entries) names.push_back(entry.name);
  return names;
}

TEST(PosixFileSystemTest, FilePassListsRegularFilesAndLinksToThem) {
  testing::TempTree tree;
  tree.File("b.cpp", "12345");
  tree.File("A.cpp", "1");
  tree.File(".h.cpp");
  tree.File("odd \xff\n.cpp", "xy");  // any bytes but "/" and NUL may stand in a name
  tree.Dir("dir.cpp");
  ASSERT_EQ(symlink(tree.Path("b.cpp").c_str(), tree.Path("link.cpp").c_str()), 0);
  ASSERT_EQ(symlink("nowhere", tree.Path("broken.cpp").c_str()), 0);
  ASSERT_EQ(mkfifo(tree.Path("fifo.cpp").c_str(), 0600), 0);

  PosixFileSystem fs;
  const auto entries = fs.ListFiles(tree.Root() + "/", "*.cpp");
  EXPECT_EQ(Names(entries),
            (std::vector<std::string>{".h.cpp", "A.cpp", "b.cpp", "link.cpp", "odd \xff\n.cpp"}));
  EXPECT_EQ(entries[3].size, 5);  // the size of the file the link leads to
  EXPECT_TRUE(fs.ListFiles(tree.Path("missing/"), "*.*").empty());
}

TEST(PosixFileSystemTest, DirectoryPassSkipsHiddenAndLinkedDirectories) {
  testing::TempTree tree;
  tree.Build({"b", "A", ".git", "c/d"}, {"file"});
  ASSERT_EQ(symlink(tree.Root().c_str(), tree.Path("loop").c_str()), 0);
  PosixFileSystem fs;
  EXPECT_EQ(Names(fs.ListDirectories(tree.Root() + "/")),
            (std::vector<std::string>{"A", "b", "c"}));
  // A directory reached through a link is listed when it is the one asked for.
  EXPECT_EQ(Names(fs.ListDirectories(tree.Path("loop/"))),
            (std::vector<std::string>{"A", "b", "c"}));
}

TEST(PosixFileSystemTest, OutputFileIsRecognisedWhenOpenedForReading) {
  testing::TempTree tree;
  PosixFileSystem fs;
  const auto output = fs.Create(tree.Path("out.txt"));
  output->Write("abc", 3);
  const auto sameFile = fs.OpenRead(tree.Path("out.txt"));
  ASSERT_NE(sameFile, nullptr);
  EXPECT_EQ(sameFile->Id(), output->Id());
  output->Close();
  EXPECT_EQ(testing::ReadBytes(tree.Path("out.txt")), "abc");
}

TEST(PosixFileSystemTest, LargeWritesArriveWhole) {
  testing::TempTree tree;
  PosixFileSystem fs;
  std::string expected;
  {
    const auto output = fs.Create(tree.Path("big.txt"));
    for (int i = 0; i < 3000; ++i) {
      const std::string piece(static_cast<std::size_t>(i % 97 + (i % 500 == 0 ? 100000 : 0)),
                              'a' + i % 26);
      output->Write(piece.data(), piece.size());
      expected += piece;
    }
  }  // closed by its destructor
  EXPECT_EQ(testing::ReadBytes(tree.Path("big.txt")), expected);
}

}  // namespace
}  // namespace tallisk

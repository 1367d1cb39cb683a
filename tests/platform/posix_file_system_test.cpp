#include "platform/posix_file_system.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <map>

#include "platform/io_error.h"
#include "support/temp_tree.h"

namespace tallisk {
namespace {

// Each entry's kind after resolving links and unknown kinds, as a walk sees it.
std::map<std::string, EntryKind> ResolvedKinds(Directory& dir) {
  std::map<std::string, EntryKind> kinds;
  for (const DirEntry& entry : dir.Entries()) {
    const bool resolve = entry.kind == EntryKind::kLink || entry.kind == EntryKind::kUnknown;
    kinds[entry.name] = resolve ? dir.Resolve(entry.name) : entry.kind;
  }
  return kinds;
}

TEST(PosixFileSystemTest, ListsEveryEntryWithWhatItIs) {
  testing::TempTree tree;
  tree.File("b.cpp", "12345");
  tree.File(".h.cpp");
  tree.File("odd \xff\n.cpp", "xy");  // any bytes but "/" and NUL may stand in a name
  tree.Dir("dir.cpp");
  ASSERT_EQ(symlink(tree.Path("b.cpp").c_str(), tree.Path("link.cpp").c_str()), 0);
  ASSERT_EQ(symlink("nowhere", tree.Path("broken.cpp").c_str()), 0);
  ASSERT_EQ(symlink("loop.cpp", tree.Path("loop.cpp").c_str()), 0);
  ASSERT_EQ(symlink(tree.Path("dir.cpp").c_str(), tree.Path("dirlink").c_str()), 0);
  ASSERT_EQ(mkfifo(tree.Path("fifo.cpp").c_str(), 0600), 0);

  PosixFileSystem fs;
  const auto dir = fs.OpenDirectory(tree.Root());
  ASSERT_NE(dir, nullptr);
  const std::map<std::string, EntryKind> expected = {
      {".h.cpp", EntryKind::kFile},         {"b.cpp", EntryKind::kFile},
      {"odd \xff\n.cpp", EntryKind::kFile}, {"dir.cpp", EntryKind::kDirectory},
      {"link.cpp", EntryKind::kFile},       {"broken.cpp", EntryKind::kOther},
      {"loop.cpp", EntryKind::kOther},      {"dirlink", EntryKind::kOther},
      {"fifo.cpp", EntryKind::kOther},
  };
  EXPECT_EQ(ResolvedKinds(*dir), expected);

  // A link to a file opens as that file, with its size.
  const auto linked = dir->OpenFile("link.cpp");
  ASSERT_NE(linked, nullptr);
  EXPECT_EQ(linked->Size(), 5);
}

TEST(PosixFileSystemTest, WhatCannotBeOpenedAsAFileCountsAsGone) {
  testing::TempTree tree;
  tree.Dir("sub");
  ASSERT_EQ(symlink("loop", tree.Path("loop").c_str()), 0);
  ASSERT_EQ(mkfifo(tree.Path("fifo").c_str(), 0600), 0);
  PosixFileSystem fs;
  const auto dir = fs.OpenDirectory(tree.Root() + "/");
  ASSERT_NE(dir, nullptr);
  for (const char* name : {"missing", "loop", "fifo", "sub"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(dir->OpenFile(name), nullptr);
    EXPECT_EQ(fs.OpenRead(tree.Path(name)), nullptr);
  }
}

TEST(PosixFileSystemTest, SubdirectoriesAreOpenedWithoutFollowingLinks) {
  testing::TempTree tree;
  tree.File("real/a.cpp");
  ASSERT_EQ(symlink(tree.Path("real").c_str(), tree.Path("link").c_str()), 0);
  PosixFileSystem fs;
  const auto root = fs.OpenDirectory(tree.Root());
  ASSERT_NE(root, nullptr);
  EXPECT_NE(root->OpenDirectory("real"), nullptr);
  EXPECT_EQ(root->OpenDirectory("link"), nullptr);
  EXPECT_EQ(root->OpenDirectory("missing"), nullptr);
  // The directory a user names is opened even when it is a link.
  EXPECT_NE(fs.OpenDirectory(tree.Path("link")), nullptr);
  EXPECT_EQ(fs.OpenDirectory(tree.Path("missing/")), nullptr);
  EXPECT_EQ(fs.OpenDirectory(tree.Path("real/a.cpp")), nullptr);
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

TEST(PosixFileSystemTest, FlushHandsTheBufferToTheSystem) {
  testing::TempTree tree;
  PosixFileSystem fs;
  const auto output = fs.Create(tree.Path("out.txt"));
  output->Write("abc", 3);
  EXPECT_EQ(testing::ReadBytes(tree.Path("out.txt")), "");
  output->Flush();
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

TEST(PosixFileSystemTest, FullDiskIsReportedOnFlush) {
  PosixFileSystem fs;
  const auto output = fs.Create("/dev/full");
  output->Write("abc", 3);
  try {
    output->Flush();
    FAIL() << "no error";
  } catch (const IoError& error) {
    EXPECT_EQ(error.code(), 101);
  }
}

}  // namespace
}  // namespace tallisk

#include "platform/posix_file_system.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>
#include <vector>

#include "platform/file_ring.h"
#include "platform/io_error.h"
#include "platform/started_file.h"
#include "platform/unique_fd.h"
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

// The one file in `folder` besides `known`: where an output writes until it is closed.
std::string OtherFile(const std::string& folder, const std::string& known) {
  std::string other;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().filename() != known) other = entry.path().string();
  }
  return other;
}

TEST(PosixFileSystemTest, OutputReplacesItsFileOnlyWhenClosed) {
  for (const bool existed : {false, true}) {
    SCOPED_TRACE(existed);
    testing::TempTree tree;
    const std::string path = tree.Path("out.txt");
    if (existed) tree.File("out.txt", "old");
    PosixFileSystem fs;
    const auto output = fs.Create(path);
    output->Write("abc", 3);
    output->Flush();
    // Both the file it replaces and the one it writes are recognised as the output.
    const std::string temporary = OtherFile(tree.Root(), "out.txt");
    ASSERT_NE(temporary, "");
    EXPECT_EQ(testing::ReadBytes(temporary), "abc");
    for (const std::string& name : {path, temporary}) {
      const auto sameFile = fs.OpenRead(name);
      ASSERT_NE(sameFile, nullptr);
      EXPECT_TRUE(output->Is(sameFile->Id())) << name;
    }
    EXPECT_EQ(testing::ReadBytes(path), existed ? "old" : "");
    output->Close();
    EXPECT_EQ(testing::ReadBytes(path), "abc");
    EXPECT_EQ(OtherFile(tree.Root(), "out.txt"), "");
  }
}

TEST(PosixFileSystemTest, OutputDroppedUnclosedLeavesItsFileAsItWas) {
  for (const bool existed : {false, true}) {
    SCOPED_TRACE(existed);
    testing::TempTree tree;
    const std::string path = tree.Path("out.txt");
    if (existed) tree.File("out.txt", "old");
    PosixFileSystem fs;
    {
      const auto output = fs.Create(path);
      output->Write("abc", 3);
      output->Flush();
    }
    EXPECT_EQ(std::filesystem::exists(path), existed);
    if (existed) {
      EXPECT_EQ(testing::ReadBytes(path), "old");
    }
    EXPECT_EQ(OtherFile(tree.Root(), "out.txt"), "");
  }
}

TEST(PosixFileSystemTest, TruncateTakesTheOutputBack) {
  testing::TempTree tree;
  PosixFileSystem fs;
  const auto output = fs.Create(tree.Path("out.txt"));
  const std::string big(100000, 'x');
  output->Write("keep", 4);
  output->Write(big.data(), big.size());  // written through
  output->TruncateTo(4);
  output->Write("-", 1);
  output->Write("drop", 4);  // still buffered
  output->TruncateTo(5);
  EXPECT_EQ(output->Size(), 5);
  output->Write("end", 3);
  output->Close();
  EXPECT_EQ(testing::ReadBytes(tree.Path("out.txt")), "keep-end");
}

TEST(PosixFileSystemTest, DeviceIsWrittenAsItIs) {
  PosixFileSystem fs;
  const auto output = fs.Create("/dev/null");
  output->Write("abc", 3);
  output->TruncateTo(0);  // what went there stays there
  output->Close();
  struct stat st;
  ASSERT_EQ(stat("/dev/null", &st), 0);
  EXPECT_TRUE(S_ISCHR(st.st_mode));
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
    output->Close();
  }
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

// What a file holds, read to its end in blocks of `block` bytes through Read, or through
// ReadAt from `from` on.
std::string ReadWhole(InputFile& file, std::size_t block, std::int64_t from = -1) {
  std::string content;
  std::vector<char> buffer(block);
  for (;;) {
    const std::size_t got = from < 0 ? file.Read(buffer.data(), block)
                                     : file.ReadAt(from + static_cast<std::int64_t>(content.size()),
                                                   buffer.data(), block);
    if (got == 0) return content;
    content.append(buffer.data(), got);
  }
}

// Opening files together (where the kernel allows it) and one by one give the same files.
class OpenFilesTest : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    // Together falls back to one by one without a ring: that would pass without testing it.
    if (GetParam() && !CanReadTogether()) GTEST_SKIP() << "no io_uring here";
  }
};

TEST_P(OpenFilesTest, GivesWhatOpeningOneByOneGives) {
  testing::TempTree tree;
  std::map<std::string, std::string> contents;
  // Sizes around the block read on opening, and more files than one batch takes.
  for (const std::size_t size : {std::size_t{0}, std::size_t{1}, kStartBlock - 1, kStartBlock,
                                 kStartBlock + 1, std::size_t{300000}}) {
    std::string content(size, 'x');
    for (std::size_t i = 0; i < size; ++i) content[i] = static_cast<char>('a' + i * 7 % 26);
    contents["a/size" + std::to_string(size)] = content;
  }
  for (int i = 0; i < 40; ++i) contents["b/f" + std::to_string(i)] = std::to_string(i) + "\r\n";
  for (const auto& [name, content] : contents) tree.File(name, content);
  tree.Dir("a/sub");
  ASSERT_EQ(symlink("size1", tree.Path("a/link").c_str()), 0);
  ASSERT_EQ(symlink("loop", tree.Path("a/loop").c_str()), 0);
  ASSERT_EQ(mkfifo(tree.Path("a/fifo").c_str(), 0600), 0);
  contents["a/link"] = contents["a/size1"];

  PosixFileSystem fs(GetParam());
  const auto a = fs.OpenDirectory(tree.Path("a"));
  const auto b = fs.OpenDirectory(tree.Path("b"));
  ASSERT_TRUE(a && b);
  // Names of both folders, mixed, with what cannot be opened as a file among them.
  std::vector<std::string> names;
  std::vector<FileOpening> openings;
  for (const auto& [name, content] : contents) names.push_back(name);
  for (const char* gone : {"a/missing", "a/loop", "a/fifo", "a/sub"}) names.push_back(gone);
  std::sort(names.begin(), names.end(),
            [](const std::string& x, const std::string& y) { return x.substr(2) < y.substr(2); });
  std::vector<std::string> leaves;
  for (const std::string& name : names) leaves.push_back(name.substr(2));
  for (std::size_t i = 0; i < names.size(); ++i) {
    openings.push_back(FileOpening{names[i][0] == 'a' ? a.get() : b.get(), &leaves[i], {}, {}});
  }

  fs.OpenFiles(openings);
  for (std::size_t i = 0; i < names.size(); ++i) {
    SCOPED_TRACE(names[i]);
    EXPECT_FALSE(openings[i].error);
    const auto expected = contents.find(names[i]);
    if (expected == contents.end()) {
      // Gone, or (a FIFO without a writer, opened together) read as empty: the same count.
      if (InputFile* file = openings[i].file.get()) {
        EXPECT_EQ(file->Size(), 0);
        EXPECT_EQ(ReadWhole(*file, 100), "");
      }
      continue;
    }
    ASSERT_NE(openings[i].file, nullptr);
    InputFile& file = *openings[i].file;
    EXPECT_EQ(file.Size(), static_cast<std::int64_t>(expected->second.size()));
    EXPECT_EQ(ReadWhole(file, 100000, 3),
              expected->second.substr(std::min<std::size_t>(3, expected->second.size())));
    EXPECT_EQ(ReadWhole(file, 128 * 1024), expected->second);
  }

  // A start read on opening may be taken where it lies; Read goes on after it.
  for (FileOpening& opening : openings) opening = {opening.directory, opening.name, {}, {}};
  fs.OpenFiles(openings);
  for (std::size_t i = 0; i < names.size(); ++i) {
    const auto expected = contents.find(names[i]);
    if (expected == contents.end()) continue;
    SCOPED_TRACE(names[i]);
    InputFile& file = *openings[i].file;
    const std::span<char> start = file.TakeStart(128);
    EXPECT_TRUE(file.TakeStart(128).empty());  // taken once
    EXPECT_EQ(std::string(start.data(), start.size()) + ReadWhole(file, 128 * 1024),
              expected->second);
  }
}

TEST_P(OpenFilesTest, AFifoWithAWriterButNoDataDoesNotHang) {
  testing::TempTree tree;
  ASSERT_EQ(mkfifo(tree.Path("fifo").c_str(), 0600), 0);
  const int reader = open(tree.Path("fifo").c_str(), O_RDONLY | O_NONBLOCK);
  const int writer = open(tree.Path("fifo").c_str(), O_WRONLY | O_NONBLOCK);
  ASSERT_GE(writer, 0);
  tree.File("file", "x");
  PosixFileSystem fs(GetParam());
  const auto dir = fs.OpenDirectory(tree.Root());
  // Two files, so that they are opened together where the kernel allows it.
  const std::string names[] = {"fifo", "file"};
  FileOpening openings[] = {{dir.get(), &names[0], {}, {}}, {dir.get(), &names[1], {}, {}}};
  fs.OpenFiles(openings);
  EXPECT_EQ(openings[0].file, nullptr);
  EXPECT_FALSE(openings[0].error);
  EXPECT_NE(openings[1].file, nullptr);
  close(writer);
  close(reader);
}

TEST_P(OpenFilesTest, AFileThatCannotBeOpenedRaisesItsError) {
  testing::TempTree tree;
  tree.File("secret", "x");
  ASSERT_EQ(chmod(tree.Path("secret").c_str(), 0), 0);
  PosixFileSystem fs(GetParam());
  const auto dir = fs.OpenDirectory(tree.Root());
  // Root may read every file; no one may open a name longer than the system allows.
  std::vector<std::pair<std::string, int>> cases = {{std::string(300, 'n'), ENAMETOOLONG}};
  if (geteuid() != 0) cases.emplace_back("secret", EACCES);
  std::vector<FileOpening> openings;
  for (const auto& [name, code] : cases) openings.push_back({dir.get(), &name, {}, {}});
  fs.OpenFiles(openings);
  for (std::size_t i = 0; i < cases.size(); ++i) {
    ASSERT_TRUE(openings[i].error);
    try {
      std::rethrow_exception(openings[i].error);
    } catch (const IoError& error) {
      EXPECT_EQ(error.systemError(), cases[i].second);
    }
  }
}

// A batch reader that hands back each file twice over, as io_uring reads do on a FUSE mount
// with direct_io, counting its calls.
int doubledBatches = 0;
bool ReadDoubled(FileRing& ring, std::span<RingRead> files) {
  ++doubledBatches;
  if (!ring.ReadTogether(files)) return false;
  for (RingRead& file : files) {
    if (!file.done || file.got <= 0 || 2 * static_cast<unsigned>(file.got) > file.capacity) {
      continue;
    }
    std::memcpy(file.buffer + file.got, file.buffer, static_cast<std::size_t>(file.got));
    file.got *= 2;
  }
  return true;
}

TEST(OpenTogetherTest, ABatchedReadIsTakenOnlyFromARegularFileAndUpToItsSize) {
  if (!CanReadTogether()) GTEST_SKIP() << "no io_uring here";
  testing::TempTree tree;
  const std::string content = "line\n" + std::string(900, 'x') + "\n";
  tree.File("a.txt", content);
  tree.File("b.txt", content);
  ASSERT_EQ(mkfifo(tree.Path("fifo").c_str(), 0600), 0);
  const UniqueFd reader(open(tree.Path("fifo").c_str(), O_RDONLY | O_NONBLOCK));
  const UniqueFd writer(open(tree.Path("fifo").c_str(), O_WRONLY | O_NONBLOCK));
  ASSERT_EQ(write(writer.get(), "piped\n", 6), 6);

  doubledBatches = 0;
  PosixFileSystem fs(true, &ReadDoubled);
  const auto dir = fs.OpenDirectory(tree.Root());
  const std::string names[] = {"a.txt", "fifo"};
  FileOpening openings[] = {{dir.get(), &names[0], {}, {}}, {dir.get(), &names[1], {}, {}}};
  fs.OpenFiles(openings);
  EXPECT_EQ(doubledBatches, 1);
  ASSERT_NE(openings[0].file, nullptr);
  EXPECT_EQ(openings[0].file->Size(), static_cast<std::int64_t>(content.size()));
  EXPECT_EQ(ReadWhole(*openings[0].file, 100000), content);  // read again plainly
  EXPECT_EQ(openings[1].file, nullptr);  // a FIFO is no file, whatever a read gave

  // That file system is read plainly from then on.
  FileOpening next[] = {{dir.get(), &names[0], {}, {}}, {dir.get(), &names[1], {}, {}}};
  const std::string b = "b.txt";
  next[1].name = &b;
  fs.OpenFiles(next);
  EXPECT_EQ(doubledBatches, 1);
  ASSERT_NE(next[1].file, nullptr);
  EXPECT_EQ(ReadWhole(*next[1].file, 100000), content);
}

TEST(OpenTogetherTest, AFileReadInOneGoShowsItsStatSize) {
  if (!CanReadTogether()) GTEST_SKIP() << "no io_uring here";
  // A file of the kernel's that holds less than its stat size tells.
  struct stat st;
  if (stat("/sys/devices/system/cpu/online", &st) != 0 || st.st_size != 4096) {
    GTEST_SKIP() << "no such file here";
  }
  PosixFileSystem fs;
  const auto dir = fs.OpenDirectory("/sys/devices/system/cpu");
  ASSERT_NE(dir, nullptr);
  // Two files, so that they are opened together.
  const std::string names[] = {"online", "possible"};
  FileOpening openings[] = {{dir.get(), &names[0], {}, {}}, {dir.get(), &names[1], {}, {}}};
  fs.OpenFiles(openings);
  FileOpening& opening = openings[0];
  ASSERT_NE(opening.file, nullptr);
  EXPECT_EQ(opening.file->Size(), 4096);
  EXPECT_LT(ReadWhole(*opening.file, 100000).size(), 100u);
}

INSTANTIATE_TEST_SUITE_P(Ways, OpenFilesTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Together" : "OneByOne"; });

}  // namespace
}  // namespace tallisk

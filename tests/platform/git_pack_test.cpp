/*
 * Packs a small history with the real git and checks that GitPack reads it right, whole or
 * damaged. The fixture loads the index and pack into memory and reads each object once; later
 * reads are compared with these. The tests then spoil copies of the bytes and expect Over to
 * refuse them, or ReadAt to give the right object or nothing.
 */
#include "platform/git_pack.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "support/git_repo.h"
#include "support/temp_tree.h"

namespace tallisk {
namespace {

using testing::GitRepo;
using testing::TempTree;
using Bytes = std::vector<unsigned char>;

Bytes FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

// The index and pack of a small packed history, with deltas, and every object read from them.
class GitPackTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!testing::HaveGit()) GTEST_SKIP() << "no git";
    GitRepo repo(tree_);
    std::string text;
    for (int commit = 0; commit < 4; ++commit) {
      // The text is not reset between commits, so each a.txt begins with the one before it and
      // suits a delta.
      for (int i = 0; i < 300; ++i) text += "line " + std::to_string(i * commit) + "\n";
      repo.File("a.txt", text);
      repo.File("b.txt", text.substr(text.size() / 3));
      repo.CommitAll();
    }
    // -a and -d leave a single pack with its index, so the loop below finds one of each; -f
    // computes the deltas anew.
    repo.Git("repack -adfq");
    for (const auto& entry : std::filesystem::directory_iterator(repo.Path(".git/objects/pack"))) {
      const std::string path = entry.path().string();
      if (path.ends_with(".idx")) index_ = FileBytes(path);
      if (path.ends_with(".pack")) pack_ = FileBytes(path);
    }
    const std::optional<GitPack> pack = GitPack::Over(index_, pack_);
    ASSERT_TRUE(pack);
    for (std::size_t i = 0; i < pack->Count(); ++i) {
      const std::optional<std::uint64_t> offset = pack->Find(pack->IdAt(i));
      ASSERT_TRUE(offset);
      std::optional<GitPack::Object> object = pack->ReadAt(*offset, bases_, inflater_);
      ASSERT_TRUE(object);
      objects_.push_back({*offset, std::move(*object)});
    }
  }

  TempTree tree_;
  Bytes index_, pack_;
  GitBaseCache bases_;
  GitInflater inflater_;
  std::vector<std::pair<std::uint64_t, GitPack::Object>> objects_;  // as read whole
};

struct Damage {
  const char* name;
  std::function<void(Bytes& index, Bytes& pack)> apply;
};

// SetUp runs again for each damage, so the unspoiled bytes are known to be accepted first.
class GitPackDamageTest : public GitPackTest, public ::testing::WithParamInterface<Damage> {};

// An index or pack that is not what it claims is refused whole.
TEST_P(GitPackDamageTest, IsRefused) {
  Bytes index = index_, pack = pack_;
  GetParam().apply(index, pack);
  EXPECT_FALSE(GitPack::Over(index, pack));
}

// Numbers in both formats are big-endian, so byte 7 is the low byte of the version and byte 11
// that of the pack's object count. FanoutFalling sets byte 8 + 4 * 10 + 3 = 51, the low byte of
// fanout entry 10, to 255. That is more than the total in the last entry, and these running counts
// may not fall.
INSTANTIATE_TEST_SUITE_P(
    Damages, GitPackDamageTest,
    ::testing::Values(
        Damage{"IndexOfVersionOne", [](Bytes& index, Bytes&) { index[7] = 1; }},
        Damage{"IndexWithoutMagic", [](Bytes& index, Bytes&) { index[1] = 'X'; }},
        Damage{"FanoutFalling", [](Bytes& index, Bytes&) { index[8 + 4 * 10 + 3] = 0xff; }},
        Damage{"IndexCutShort", [](Bytes& index, Bytes&) { index.resize(index.size() - 8); }},
        Damage{"IndexEmpty", [](Bytes& index, Bytes&) { index.clear(); }},
        Damage{"PackWithoutMagic", [](Bytes&, Bytes& pack) { pack[0] = 'p'; }},
        Damage{"PackOfVersionFour", [](Bytes&, Bytes& pack) { pack[7] = 4; }},
        Damage{"PackCountingOtherwise", [](Bytes&, Bytes& pack) { ++pack[11]; }},
        Damage{"PackOnlyAHeader", [](Bytes&, Bytes& pack) { pack.resize(12); }}),
    [](const auto& info) { return std::string(info.param.name); });

// A pack cut anywhere reads each object as it is or not at all, never past its end.
TEST_F(GitPackTest, PackCutShortReadsRightOrNothing) {
  ASSERT_GT(objects_.size(), 8u);
  for (std::size_t size = 40; size < pack_.size(); size += 97) {
    const Bytes cut(pack_.begin(), pack_.begin() + static_cast<std::ptrdiff_t>(size));
    const std::optional<GitPack> pack = GitPack::Over(index_, cut);
    ASSERT_TRUE(pack);
    // Each cut gets its own cache, so no base kept from another cut can stand in for one missing
    // here.
    GitBaseCache bases;
    for (const auto& [offset, whole] : objects_) {
      const std::optional<GitPack::Object> read = pack->ReadAt(offset, bases, inflater_);
      if (!read) continue;
      EXPECT_EQ(read->type, whole.type) << size << " " << offset;
      EXPECT_EQ(read->bytes, whole.bytes) << size << " " << offset;
    }
  }
}

// A bit changed in the deflated bytes of an entry fails that entry's checks.
TEST_F(GitPackTest, DamagedEntryReadsNothing) {
  for (const auto& [offset, whole] : objects_) {
    Bytes damaged = pack_;
    damaged[static_cast<std::size_t>(offset) + 6] ^= 0x40;
    const std::optional<GitPack> pack = GitPack::Over(index_, damaged);
    ASSERT_TRUE(pack);
    GitBaseCache fresh;
    EXPECT_FALSE(pack->ReadAt(offset, fresh, inflater_)) << offset;
  }
}

TEST_F(GitPackTest, OffsetsThatAreNoEntryReadNothing) {
  const std::optional<GitPack> pack = GitPack::Over(index_, pack_);
  ASSERT_TRUE(pack);
  // 0 and 11 are the first and last bytes of the pack's header, size - 20 is where the closing
  // checksum starts, size is one past the end, and ~0 is the largest offset, to which nothing can
  // be added without wrapping.
  for (const std::uint64_t offset :
       {std::uint64_t{0}, std::uint64_t{11}, std::uint64_t{pack_.size() - 20},
        std::uint64_t{pack_.size()}, ~std::uint64_t{0}}) {
    EXPECT_FALSE(pack->ReadAt(offset, bases_, inflater_)) << offset;
  }
  GitObjectId unknown;
  unknown.bytes.fill(0xee);
  EXPECT_FALSE(pack->Find(unknown));
}

}  // namespace
}  // namespace tallisk

#include "platform/git_pack_files.h"

#include <git2.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/git_repository.h"
#include "support/git_repo.h"
#include "support/temp_tree.h"

namespace tallisk {
namespace {

using testing::GitRepo;
using testing::TempTree;

GitObjectId IdOfHex(const std::string& hex) {
  GitObjectId id;
  for (std::size_t i = 0; i < id.bytes.size(); ++i) {
    id.bytes[i] = static_cast<unsigned char>(std::stoi(hex.substr(2 * i, 2), nullptr, 16));
  }
  return id;
}

// One object of a repository as git lists it.
struct Listed {
  GitObjectId id;
  std::string type;  // "blob", "tree", ...
  bool delta;        // stored as a delta in a pack
};

std::vector<Listed> ObjectsOf(const GitRepo& repo) {
  std::istringstream listed(repo.Git(
      "cat-file --batch-all-objects --batch-check='%(objectname) %(objecttype) %(deltabase)'"));
  std::vector<Listed> objects;
  for (std::string hex, type, base; listed >> hex >> type >> base;) {
    objects.push_back({IdOfHex(hex), type, base != std::string(40, '0')});
  }
  return objects;
}

// The objects of the repository at `root` as libgit2 reads them, the reference.
class Libgit2Objects {
 public:
  explicit Libgit2Objects(const std::string& root) {
    git_libgit2_init();
    EXPECT_EQ(git_repository_open(&repository_, root.c_str()), 0);
    EXPECT_EQ(git_repository_odb(&odb_, repository_), 0);
  }
  ~Libgit2Objects() {
    git_odb_free(odb_);
    git_repository_free(repository_);
    git_libgit2_shutdown();
  }
  Libgit2Objects(const Libgit2Objects&) = delete;
  Libgit2Objects& operator=(const Libgit2Objects&) = delete;

  std::string Read(const GitObjectId& id) const {
    git_oid oid;
    std::memcpy(oid.id, id.bytes.data(), id.bytes.size());
    git_odb_object* object = nullptr;
    if (git_odb_read(&object, odb_, &oid) != 0) return "(unreadable)";
    std::string bytes(static_cast<const char*>(git_odb_object_data(object)),
                      git_odb_object_size(object));
    git_odb_object_free(object);
    return bytes;
  }

 private:
  git_repository* repository_ = nullptr;
  git_odb* odb_ = nullptr;
};

// A history of `commits` commits over a few dozen files, each commit editing, adding and
// removing lines of some, so that packs hold deltas, some of them on deltas; with a binary
// file, an empty one and one of a few hundred kilobytes among them.
void MakeHistory(const GitRepo& repo, unsigned seed, int commits) {
  std::mt19937 random(seed);
  const std::vector<std::string> words = {"int", "x",     "=",           "return", "{",  "}", "//",
                                          "for", "while", "std::string", "0;",     "\t", "if"};
  std::vector<std::vector<std::string>> files(24);
  for (auto& lines : files) {
    for (int i = 0; i < 40; ++i) {
      std::string line;
      for (int w = 0; w < 6; ++w) line += words[random() % words.size()] + " ";
      lines.push_back(line);
    }
  }
  std::string large;
  for (int i = 0; i < 6000; ++i) large += "line " + std::to_string(i * 7919 % 10007) + "\n";
  repo.File("big/large.txt", large);
  repo.File("empty", "");
  for (int commit = 0; commit < commits; ++commit) {
    for (std::size_t f = 0; f < files.size(); ++f) {
      std::vector<std::string>& lines = files[f];
      if (commit > 0 && random() % 3 != 0) continue;
      for (int edit = 0; edit < 4 && !lines.empty(); ++edit) {
        const std::size_t at = random() % lines.size();
        if (random() % 2) {
          lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(at));
        } else {
          lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at),
                       "changed " + std::to_string(random()));
        }
      }
      std::string content;
      for (const std::string& line : lines) content += line + "\n";
      repo.File("dir" + std::to_string(f % 5) + "/file" + std::to_string(f) + ".c", content);
    }
    std::string binary;
    for (int i = 0; i < 2000; ++i) binary.push_back(static_cast<char>(random()));
    repo.File("blob.bin", binary);
    large.insert(random() % large.size(), "inserted\n");
    repo.File("big/large.txt", large);
    repo.CommitAll("commit " + std::to_string(commit));
  }
}

struct PackCase {
  const char* name;
  unsigned seed;
  const char* repack;  // how git packs the history
};

class GitPackFilesTest : public ::testing::TestWithParam<PackCase> {};

// Every blob and tree of a packed history reads from the packs, and as libgit2 reads it.
TEST_P(GitPackFilesTest, EveryObjectReadsAsLibgit2ReadsIt) {
  if (!testing::HaveGit()) GTEST_SKIP() << "no git";
  TempTree tree;
  GitRepo repo(tree);
  MakeHistory(repo, GetParam().seed, 12);
  repo.Git(GetParam().repack);
  const Libgit2Objects reference(repo.Root());
  const GitPackFiles packs(repo.Root() + "/.git/objects/");
  ASSERT_EQ(packs.Count(), 1u);
  GitInflater inflater;
  int read = 0, deltas = 0;
  for (const auto& [id, type, delta] : ObjectsOf(repo)) {
    if (type != "blob" && type != "tree") continue;
    const std::optional<std::string> bytes = packs.Read(id, type == "tree" ? 2 : 3, inflater);
    ASSERT_TRUE(bytes) << type << " " << id.Hex();
    EXPECT_EQ(*bytes, reference.Read(id)) << type << " " << id.Hex();
    // Asked for as the other type, it is not there.
    EXPECT_FALSE(packs.Read(id, type == "tree" ? 3 : 2, inflater)) << id.Hex();
    ++read;
    deltas += delta;
  }
  EXPECT_GT(read, 100);
  EXPECT_GT(deltas, 20) << "the history is to hold deltas";
}

INSTANTIATE_TEST_SUITE_P(
    Histories, GitPackFilesTest,
    ::testing::Values(
        PackCase{"OffsetDeltas", 1, "repack -adfq"},
        PackCase{"ReferenceDeltas", 2, "-c repack.useDeltaBaseOffset=false repack -adfq"},
        PackCase{"LongChains", 3, "repack -adfq --depth=250 --window=250"},
        // Objects past the first 64 bytes listed in the index's table of large offsets.
        PackCase{"LargeOffsets", 4,
                 "repack -adfq && p=$(ls .git/objects/pack/*.pack) && rm -f ${p%.pack}.idx && "
                 "git index-pack --index-version=2,64 $p >/dev/null"}),
    [](const auto& info) { return std::string(info.param.name); });

// Threads that read the same packs at once, each with its inflater, share the delta bases and
// read every object as one thread does.
TEST(GitPackFilesThreadsTest, ThreadsReadingAtOnceReadAlike) {
  if (!testing::HaveGit()) GTEST_SKIP() << "no git";
  TempTree tree;
  GitRepo repo(tree);
  MakeHistory(repo, 7, 8);
  repo.Git("repack -adfq");
  const Libgit2Objects reference(repo.Root());
  std::vector<std::pair<GitObjectId, std::string>> blobs;
  for (const Listed& object : ObjectsOf(repo)) {
    if (object.type == "blob") blobs.emplace_back(object.id, reference.Read(object.id));
  }
  const GitPackFiles packs(repo.Root() + "/.git/objects/");
  std::atomic<int> wrong = 0;
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([&, t] {
      GitInflater inflater;
      // Each thread in another order, so that they meet on the bases.
      for (std::size_t i = 0; i < blobs.size(); ++i) {
        const auto& [id, bytes] = blobs[(i * (2 * t + 1)) % blobs.size()];
        if (packs.Read(id, 3, inflater) != bytes) ++wrong;
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(wrong, 0);
}

// A repository read through GitRepository gives the same blobs whether they are packed or loose
// (read by libgit2).
TEST(GitRepositoryReadTest, PackedAndLooseObjectsReadAlike) {
  if (!testing::HaveGit()) GTEST_SKIP() << "no git";
  TempTree tree;
  GitRepo repo(tree);
  MakeHistory(repo, 5, 4);
  repo.Git("repack -adq");
  MakeHistory(repo, 6, 2);  // loose objects beside the pack
  const Libgit2Objects reference(repo.Root());
  GitRepository repository(repo.Root());
  int blobs = 0;
  for (const Listed& object : ObjectsOf(repo)) {
    if (object.type != "blob") continue;
    EXPECT_EQ(repository.ReadBlob(object.id), reference.Read(object.id)) << object.id.Hex();
    ++blobs;
  }
  EXPECT_GT(blobs, 30);
  // A tree read from the pack lists what git lists.
  const GitObjectId head = repository.TreeOf("HEAD");
  std::size_t entries = 0;
  for (const GitTreeEntry& entry : repository.ReadTree(head)) entries += !entry.name.empty();
  std::istringstream top(repo.Git("ls-tree --name-only HEAD"));
  std::size_t names = 0;
  for (std::string name; std::getline(top, name);) ++names;
  EXPECT_EQ(entries, names);
}

}  // namespace
}  // namespace tallisk

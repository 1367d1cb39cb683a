#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

struct git_repository;

namespace tallisk {

// Why a repository or one of its objects cannot be read; the front end words it.
class GitError : public std::runtime_error {
 public:
  enum class Kind {
    kNoRepository,     // `subject`: the path that no repository holds
    kUnknownRevision,  // `subject`: the revision as typed
    kMissingObject,    // `subject`: the object's id in hex (a shallow or partial clone)
    kOther,            // `subject`: what was being read; what() has libgit2's words
  };
  GitError(Kind kind, std::string subject, const std::string& detail)
      : std::runtime_error(detail), kind_(kind), subject_(std::move(subject)) {}
  Kind kind() const noexcept { return kind_; }
  const std::string& subject() const noexcept { return subject_; }

 private:
  Kind kind_;
  std::string subject_;
};

// The name of an object in the store: its SHA-1.
struct GitObjectId {
  std::array<unsigned char, 20> bytes{};
  friend bool operator==(const GitObjectId&, const GitObjectId&) = default;
  // The id as 40 hexadecimal digits.
  std::string Hex() const;
};

// One entry of a tree object.
struct GitTreeEntry {
  enum class Kind : std::uint8_t { kFile, kTree, kLink, kSubmodule };
  std::string name;  // raw bytes, as git stores them
  GitObjectId id;
  Kind kind = Kind::kFile;
};

// A git repository read through libgit2, from any number of threads. libgit2's objects may be
// used by one thread at a time only (its THREADING.md), so every read borrows a repository
// handle of its own from a pool, opened when no free one is left and kept until the repository
// goes; nothing of libgit2 leaves a read but plain bytes and object ids.
class GitRepository {
 public:
  // Opens the repository that holds the existing folder `path`, searching upward as git does.
  // Throws GitError (kNoRepository) when none holds it.
  explicit GitRepository(const std::string& path);
  ~GitRepository();
  GitRepository(const GitRepository&) = delete;
  GitRepository& operator=(const GitRepository&) = delete;

  // The work tree's top, absolute with links resolved and ending in "/"; for a bare
  // repository its own folder.
  const std::string& top() const noexcept { return top_; }

  // The tree of `revision` (anything git rev-parse takes that leads to a commit or a tree).
  // Throws GitError: kUnknownRevision, or kMissingObject where the commit is not in the store.
  GitObjectId TreeOf(const std::string& revision);

  // The entries of the tree `tree`, in the order git keeps them. Throws GitError.
  std::vector<GitTreeEntry> ReadTree(const GitObjectId& tree);

  // The bytes of the blob `blob`. Throws GitError (kMissingObject when it is not in the store).
  std::string ReadBlob(const GitObjectId& blob);

  // The files that git's rename detection takes as moved from tree `before` to tree `after`
  // (at least half of their lines kept, as git diff -M has it), each as its old and its new
  // path below the top. Throws GitError.
  std::vector<std::pair<std::string, std::string>> Renames(const GitObjectId& before,
                                                           const GitObjectId& after);

  // Whether the object `id` is in the store (a partial clone leaves blobs out).
  bool Has(const GitObjectId& id);

  // Whether the repository is a partial clone (a promisor remote, or extensions.partialClone),
  // whose store may lack objects that its trees name.
  bool IsPartial() const noexcept { return partial_; }

 private:
  class Lease;
  git_repository* Borrow();
  void GiveBack(git_repository* handle);

  std::string gitDir_;
  std::string top_;
  bool partial_ = false;
  std::mutex mutex_;
  std::vector<git_repository*> free_;  // handles no thread uses now
  std::vector<git_repository*> all_;
};

}  // namespace tallisk

#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "git_object_id.h"
#include "git_pack_files.h"
#include "git_tree_entries.h"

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

// A git repository read through libgit2, from any number of threads. libgit2's objects may be
// used by one thread at a time only (its THREADING.md), so every read borrows a reader of its
// own from a pool, made when no free one is left and kept until the repository goes: a
// repository handle, opened when first needed, and an inflater. Blobs and trees are read
// from the store's packs directly where they can be (libgit2 reads packs under one lock for
// all threads, and more slowly), through libgit2 otherwise; nothing of libgit2 leaves a read
// but plain bytes and object ids.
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
  struct Reader;
  class Lease;
  // A free reader, with a libgit2 handle where `handle` and one is free; a new one otherwise.
  std::unique_ptr<Reader> Borrow(bool handle);
  void GiveBack(std::unique_ptr<Reader> reader);

  std::string gitDir_;
  std::string top_;
  bool partial_ = false;
  std::unique_ptr<GitPackFiles> packs_;
  std::mutex mutex_;
  std::vector<std::unique_ptr<Reader>> free_;  // readers no thread uses now
};

}  // namespace tallisk

#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "file_system.h"
#include "git_repository.h"

namespace tallisk {

// A git tree seen as the folder it would be checked out to: the repository's top holds the
// tree's entries, so the same walk, masks and excludes run over a revision as over a folder.
// A file is its blob's bytes as stored; a symbolic link is an entry of no kind a walk takes
// (kOther), and a submodule an empty folder, noted in Submodules() when opened. Paths outside
// the top are handed to `outside` (the user's git settings); nothing is ever written. Reads
// go through GitRepository, which gives each thread a handle of its own, so directories and
// files may be opened from any thread; a missing object raises GitError.
class GitTreeFileSystem final : public FileSystem {
 public:
  GitTreeFileSystem(std::shared_ptr<GitRepository> repository, GitObjectId tree,
                    FileSystem& outside);
  ~GitTreeFileSystem() override;

  // The part of `path` (relative to the current folder, or absolute) below the repository's
  // top, "" for the top itself and ending in "/" for a folder given so; none when it lies
  // outside. Links in the part that exists on disk are resolved.
  std::optional<std::string> TreePath(const std::string& path) const;

  std::unique_ptr<Directory> OpenDirectory(const std::string& path) override;
  std::unique_ptr<InputFile> OpenRead(const std::string& path) override;
  std::string CanonicalPath(const std::string& path) override;
  bool Exists(const std::string& path) override;
  // A few: a blob is inflated whole when opened, which costs far more than reading a file.
  std::size_t FilesPerBatch() const override { return 4; }
  // Four times as many as on disk: a directory holds no descriptor, and one large blob
  // inflated at the front holds up the files behind it.
  std::size_t StepsAhead(unsigned threads) const override {
    return 4 * FileSystem::StepsAhead(threads);
  }
  // Refused with access denied: a revision is read only.
  std::unique_ptr<OutputFile> Create(const std::string& path) override;

  GitRepository& repository() const noexcept { return *repository_; }
  // The tree seen.
  const GitObjectId& tree() const noexcept { return tree_; }

  // The submodules opened so far, by the path they were opened under, in that order.
  std::vector<std::string> Submodules() const;

  // The id of the blob of the file at `path` when the store lacks it (a partial clone); none
  // when it is there or `path` is no file of the tree. Throws GitError for a missing tree.
  std::optional<std::string> MissingBlob(const std::string& path);

 private:
  class TreeDirectory;
  friend class TreeDirectory;

  // The entry at the tree path `relative` (parts joined by "/"); none when there is none.
  std::optional<GitTreeEntry> Find(const std::string& relative);
  // The entries of the tree `id`, read once per run.
  std::shared_ptr<const std::vector<GitTreeEntry>> Tree(const GitObjectId& id);
  std::unique_ptr<Directory> Open(const GitTreeEntry& entry, std::string shownPath);
  void NoteSubmodule(const std::string& shownPath);

  std::shared_ptr<GitRepository> repository_;
  GitObjectId tree_;
  FileSystem& outside_;
  mutable std::mutex mutex_;
  std::vector<std::string> submodules_;
  std::map<std::array<unsigned char, 20>, std::shared_ptr<const std::vector<GitTreeEntry>>> trees_;
  // Folders opened by path: as opened (ending in "/") and below the top, so that the paths
  // of their files are mapped without asking the disk.
  std::vector<std::pair<std::string, std::string>> opened_;
};

}  // namespace tallisk

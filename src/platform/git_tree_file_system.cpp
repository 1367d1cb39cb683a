/*
 * Serves folder and file requests from a git tree in the object store, so that a walk meets a
 * revision through the same interface as a disk. A request by path is mapped by TreePath() to a
 * path below the repository's top; Find() then descends from the root tree part by part, and the
 * entry found becomes a TreeDirectory or a BlobFile. A TreeDirectory opens its children by name
 * through Open(), without mapping paths again. The tree cache, the opened folders and the noted
 * submodules share one mutex, which is not held while objects are read.
 */
#include "git_tree_file_system.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "io_error.h"

namespace tallisk {
namespace {

// A blob's bytes, read as a file.
class BlobFile final : public InputFile {
 public:
  BlobFile(std::string bytes, const GitObjectId& id) : bytes_(std::move(bytes)) {
    // The blob's id stands for the inode: the same content is the same file to a reader.
    std::memcpy(&id_.inode, id.bytes.data(), sizeof id_.inode);
    id_.device = 0x67697400;  // "git"
  }
  std::size_t Read(char* buffer, std::size_t capacity) override {
    // Only Read() moves the position, so reads by offset do not disturb a sequential one.
    const std::size_t got = ReadAt(static_cast<std::int64_t>(at_), buffer, capacity);
    at_ += got;
    return got;
  }
  std::size_t ReadAt(std::int64_t offset, char* buffer, std::size_t capacity) override {
    const auto from = static_cast<std::size_t>(offset);
    if (from >= bytes_.size()) return 0;
    // The test above keeps this subtraction from wrapping. Of 10 bytes, a read of 4 at offset 8
    // gives 2, and one at offset 10 gives 0, the end.
    const std::size_t got = std::min(capacity, bytes_.size() - from);
    std::memcpy(buffer, bytes_.data() + from, got);
    return got;
  }
  FileId Id() const override { return id_; }
  std::int64_t Size() const override { return static_cast<std::int64_t>(bytes_.size()); }

 private:
  std::string bytes_;
  std::size_t at_ = 0;
  FileId id_;
};

std::string Joined(const std::string& folder, const std::string& name) {
  return folder.empty() || folder.ends_with('/') ? folder + name : folder + "/" + name;
}

}  // namespace

// A tree of the revision; its entries are copied on opening, so that it holds nothing of
// libgit2 and serves any thread.
class GitTreeFileSystem::TreeDirectory final : public Directory {
 public:
  // The entries are constant and shared with the cache, so they are read without the lock; `fs` is
  // held by reference and must outlive the directory.
  TreeDirectory(GitTreeFileSystem& fs, std::shared_ptr<const std::vector<GitTreeEntry>> entries,
                std::string shownPath)
      : fs_(fs), entries_(std::move(entries)), shownPath_(std::move(shownPath)) {}

  std::vector<DirEntry> Entries() override {
    std::vector<DirEntry> listed;
    listed.reserve(entries_->size());
    for (const GitTreeEntry& entry : *entries_) listed.push_back({entry.name, KindOf(entry)});
    return listed;
  }

  // A name the tree lacks gets the same answer as a link, not an error.
  EntryKind Resolve(const std::string& name) override {
    const GitTreeEntry* entry = Find(name);
    return entry ? KindOf(*entry) : EntryKind::kOther;
  }

  std::unique_ptr<InputFile> OpenFile(const std::string& name) override {
    const GitTreeEntry* entry = Find(name);
    if (!entry || entry->kind != GitTreeEntry::Kind::kFile) return nullptr;
    return std::make_unique<BlobFile>(fs_.repository_->ReadBlob(entry->id), entry->id);
  }

  std::unique_ptr<Directory> OpenDirectory(const std::string& name) override {
    const GitTreeEntry* entry = Find(name);
    if (!entry) return nullptr;
    return fs_.Open(*entry, Joined(shownPath_, name) + "/");
  }

 private:
  // A link is passed over, as its target may lie outside the tree; a submodule is an empty
  // folder, as a checkout leaves it.
  static EntryKind KindOf(const GitTreeEntry& entry) {
    switch (entry.kind) {
      case GitTreeEntry::Kind::kFile:
        return EntryKind::kFile;
      case GitTreeEntry::Kind::kTree:
      case GitTreeEntry::Kind::kSubmodule:
        return EntryKind::kDirectory;
      case GitTreeEntry::Kind::kLink:
        break;
    }
    return EntryKind::kOther;
  }

  // Scans in order, as git sorts a folder as if its name ended in "/": the file "a.c" comes before
  // the folder "a", so a binary search by plain name could miss entries.
  const GitTreeEntry* Find(const std::string& name) const {
    for (const GitTreeEntry& entry : *entries_) {
      if (entry.name == name) return &entry;
    }
    return nullptr;
  }

  GitTreeFileSystem& fs_;
  std::shared_ptr<const std::vector<GitTreeEntry>> entries_;
  std::string shownPath_;
};

GitTreeFileSystem::GitTreeFileSystem(std::shared_ptr<GitRepository> repository, GitObjectId tree,
                                     FileSystem& outside)
    : repository_(std::move(repository)), tree_(tree), outside_(outside) {}

GitTreeFileSystem::~GitTreeFileSystem() = default;

std::optional<std::string> GitTreeFileSystem::TreePath(const std::string& path) const {
  {
    const std::lock_guard lock(mutex_);
    for (const auto& [shown, relative] : opened_) {
      // With the current folder at "src" below the top, opening "." records "./" for "src/", and
      // "./a.cpp" then maps to "src/a.cpp". The closing "/" in `shown` keeps "src/" from matching
      // "src2/a.cpp".
      if (path.starts_with(shown)) return relative + path.substr(shown.size());
    }
  }
  std::error_code error;
  std::filesystem::path absolute = std::filesystem::absolute(path.empty() ? "." : path, error);
  if (error) return std::nullopt;
  std::string resolved = std::filesystem::weakly_canonical(absolute, error).string();
  if (error) resolved = absolute.lexically_normal().string();
  if (path.ends_with('/') && !resolved.ends_with('/')) resolved += '/';
  const std::string& top = repository_->top();
  // These tests rely on top() ending in "/". For a top of "/repo/", "/repo" gives "", "/repo/src/"
  // gives "src/", and "/repo2" lies outside, as it does not start with "/repo/".
  if (resolved + "/" == top) return std::string();
  if (!resolved.starts_with(top)) return std::nullopt;
  return resolved.substr(top.size());
}

// An empty path gives the root tree itself, under an empty name. Empty and "." parts are skipped,
// so "src//a.cpp" finds what "src/a.cpp" does; a part that follows anything but a tree, as in
// "a.cpp/x" or below a submodule, gives none.
std::optional<GitTreeEntry> GitTreeFileSystem::Find(const std::string& relative) {
  GitTreeEntry at{"", tree_, GitTreeEntry::Kind::kTree};
  std::size_t start = 0;
  while (start < relative.size()) {
    std::size_t end = relative.find('/', start);
    if (end == std::string::npos) end = relative.size();
    const std::string part = relative.substr(start, end - start);
    start = end + 1;
    if (part.empty() || part == ".") continue;
    if (at.kind != GitTreeEntry::Kind::kTree) return std::nullopt;
    std::optional<GitTreeEntry> next;
    // The cache keeps these entries alive during the loop, even once the pointer returned here is
    // gone; dropping trees from it would need a pointer held here.
    for (const GitTreeEntry& entry : *Tree(at.id)) {
      if (entry.name == part) next = entry;
    }
    if (!next) return std::nullopt;
    at = std::move(*next);
  }
  return at;
}

std::shared_ptr<const std::vector<GitTreeEntry>> GitTreeFileSystem::Tree(const GitObjectId& id) {
  {
    const std::lock_guard lock(mutex_);
    if (const auto it = trees_.find(id.bytes); it != trees_.end()) return it->second;
  }
  auto entries = std::make_shared<const std::vector<GitTreeEntry>>(repository_->ReadTree(id));
  // Two threads may have read the same tree meanwhile: emplace keeps the first result, and both
  // return that one. A read that throws leaves nothing in the cache.
  const std::lock_guard lock(mutex_);
  return trees_.emplace(id.bytes, std::move(entries)).first->second;
}

std::optional<std::string> GitTreeFileSystem::MissingBlob(const std::string& path) {
  const std::optional<std::string> relative = TreePath(path);
  if (!relative) return std::nullopt;
  const std::optional<GitTreeEntry> entry = Find(*relative);
  if (!entry || entry->kind != GitTreeEntry::Kind::kFile || repository_->Has(entry->id)) {
    return std::nullopt;
  }
  return entry->id.Hex();
}

std::unique_ptr<Directory> GitTreeFileSystem::Open(const GitTreeEntry& entry,
                                                   std::string shownPath) {
  if (entry.kind == GitTreeEntry::Kind::kSubmodule) {
    NoteSubmodule(shownPath);
    return std::make_unique<TreeDirectory>(
        *this, std::make_shared<const std::vector<GitTreeEntry>>(), std::move(shownPath));
  }
  if (entry.kind != GitTreeEntry::Kind::kTree) return nullptr;
  return std::make_unique<TreeDirectory>(*this, Tree(entry.id), std::move(shownPath));
}

void GitTreeFileSystem::NoteSubmodule(const std::string& shownPath) {
  const std::lock_guard lock(mutex_);
  if (std::find(submodules_.begin(), submodules_.end(), shownPath) == submodules_.end()) {
    submodules_.push_back(shownPath);
  }
}

std::vector<std::string> GitTreeFileSystem::Submodules() const {
  const std::lock_guard lock(mutex_);
  return submodules_;
}

std::unique_ptr<Directory> GitTreeFileSystem::OpenDirectory(const std::string& path) {
  const std::optional<std::string> relative = TreePath(path);
  if (!relative) return outside_.OpenDirectory(path);
  const std::optional<GitTreeEntry> entry = Find(*relative);
  if (!entry) return nullptr;
  std::unique_ptr<Directory> dir = Open(*entry, path);
  // A submodule is left out of the record, as it has no entries whose paths could be mapped.
  if (dir && entry->kind == GitTreeEntry::Kind::kTree) {
    std::string shown = path.ends_with('/') ? path : path + "/";
    std::string below = relative->empty() || relative->ends_with('/') ? *relative : *relative + "/";
    const std::lock_guard lock(mutex_);
    // The limit bounds the scan in TreePath(); paths under folders beyond it are resolved on disk
    // instead.
    if (opened_.size() < 64) opened_.emplace_back(std::move(shown), std::move(below));
  }
  return dir;
}

std::unique_ptr<InputFile> GitTreeFileSystem::OpenRead(const std::string& path) {
  const std::optional<std::string> relative = TreePath(path);
  if (!relative) return outside_.OpenRead(path);
  const std::optional<GitTreeEntry> entry = Find(*relative);
  if (!entry || entry->kind != GitTreeEntry::Kind::kFile) return nullptr;
  return std::make_unique<BlobFile>(repository_->ReadBlob(entry->id), entry->id);
}

std::string GitTreeFileSystem::CanonicalPath(const std::string& path) {
  const std::optional<std::string> relative = TreePath(path);
  if (!relative) return outside_.CanonicalPath(path);
  // The result is built without a look into the tree, so a path that names no entry gets one too.
  return repository_->top() + *relative;
}

bool GitTreeFileSystem::Exists(const std::string& path) {
  const std::optional<std::string> relative = TreePath(path);
  if (!relative) return outside_.Exists(path);
  const std::optional<GitTreeEntry> entry = Find(*relative);
  return entry && entry->kind != GitTreeEntry::Kind::kLink;
}

std::unique_ptr<OutputFile> GitTreeFileSystem::Create(const std::string& /*path*/) {
  // FromErrno() turns this into code 5; paths outside the top are refused as well.
  throw IoError::FromErrno(EROFS);
}

}  // namespace tallisk

#include "git_repository.h"

#include <git2.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string_view>

namespace tallisk {
namespace {

// Object types as packs number them.
constexpr int kTree = 2;
constexpr int kBlob = 3;

// libgit2's message for the last error of this thread.
std::string LastMessage() {
  const git_error* error = git_error_last();
  return error && error->message ? error->message : "libgit2";
}

GitObjectId IdOf(const git_oid* oid) {
  GitObjectId id;
  std::memcpy(id.bytes.data(), oid->id, id.bytes.size());
  return id;
}

git_oid OidOf(const GitObjectId& id) {
  git_oid oid;
  std::memcpy(oid.id, id.bytes.data(), id.bytes.size());
  return oid;
}

// libgit2 keeps a count of its users; each repository is one.
struct Library {
  Library() {
    git_libgit2_init();
    // git itself does not hash every object it reads again, and hashing (SHA-1 with collision
    // detection) took a third of reading a revision's blobs.
    git_libgit2_opts(GIT_OPT_ENABLE_STRICT_HASH_VERIFICATION, 0);
  }
  ~Library() { git_libgit2_shutdown(); }
};

}  // namespace

std::string GitObjectId::Hex() const {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  for (const unsigned char byte : bytes) {
    hex.push_back(kDigits[byte >> 4]);
    hex.push_back(kDigits[byte & 15]);
  }
  return hex;
}

// What one thread reads with: a repository handle of its own and an inflater.
struct GitRepository::Reader {
  Reader() = default;
  ~Reader() { git_repository_free(handle); }
  Reader(const Reader&) = delete;
  Reader& operator=(const Reader&) = delete;
  git_repository* handle = nullptr;  // opened when first needed
  GitInflater inflater;
};

// A reader borrowed for one read, given back when the read ends.
class GitRepository::Lease {
 public:
  // A lease for reading through libgit2 (`handle`) or only the packs.
  explicit Lease(GitRepository& repository, bool handle = true)
      : repository_(repository), reader_(repository.Borrow(handle)) {}
  ~Lease() { repository_.GiveBack(std::move(reader_)); }
  Lease(const Lease&) = delete;
  Lease& operator=(const Lease&) = delete;
  // The reader's repository handle. Throws GitError when it cannot be opened.
  git_repository* get() const {
    if (!reader_->handle && git_repository_open(&reader_->handle, repository_.gitDir_.c_str())) {
      reader_->handle = nullptr;
      throw GitError(GitError::Kind::kOther, repository_.gitDir_, LastMessage());
    }
    return reader_->handle;
  }
  GitInflater& inflater() const noexcept { return reader_->inflater; }

 private:
  GitRepository& repository_;
  std::unique_ptr<Reader> reader_;
};

GitRepository::GitRepository(const std::string& path) {
  static Library library;
  git_repository* handle = nullptr;
  if (git_repository_open_ext(&handle, path.c_str(), 0, nullptr) != 0) {
    throw GitError(GitError::Kind::kNoRepository, path, LastMessage());
  }
  auto reader = std::make_unique<Reader>();
  reader->handle = handle;
  free_.push_back(std::move(reader));
  gitDir_ = git_repository_path(handle);
  // A linked work tree keeps its objects in the common folder.
  packs_ =
      std::make_unique<GitPackFiles>(std::string(git_repository_commondir(handle)) + "objects/");
  const char* workdir = git_repository_workdir(handle);
  std::error_code error;
  std::string top = std::filesystem::canonical(workdir ? workdir : gitDir_.c_str(), error);
  if (error) top = workdir ? workdir : gitDir_;
  if (!top.ends_with('/')) top += '/';
  top_ = std::move(top);
  git_config* config = nullptr;
  if (git_repository_config_snapshot(&config, handle) == 0) {
    // git marks a partial clone by its promisor remote; older versions by the extension.
    const char* extension = nullptr;
    partial_ = git_config_get_string(&extension, config, "extensions.partialclone") == 0;
    // Every entry looked at, not a pattern matched: libgit2's patterns (PCRE2) lose memory.
    git_config_foreach(
        config,
        [](const git_config_entry* entry, void* partial) {
          const std::string_view name = entry->name;
          int promisor = 0;
          if (name.starts_with("remote.") && name.ends_with(".promisor") &&
              git_config_parse_bool(&promisor, entry->value) == 0 && promisor) {
            *static_cast<bool*>(partial) = true;
          }
          return 0;
        },
        &partial_);
    git_config_free(config);
  }
}

GitRepository::~GitRepository() = default;

std::unique_ptr<GitRepository::Reader> GitRepository::Borrow(bool handle) {
  const std::lock_guard lock(mutex_);
  if (free_.empty()) return std::make_unique<Reader>();
  // Opening a handle reads the settings again: one that has it goes to a read that needs it.
  auto it = std::find_if(free_.rbegin(), free_.rend(), [handle](const auto& reader) {
    return (reader->handle != nullptr) == handle;
  });
  if (it == free_.rend()) it = free_.rbegin();
  std::unique_ptr<Reader> reader = std::move(*it);
  free_.erase(std::next(it).base());
  return reader;
}

void GitRepository::GiveBack(std::unique_ptr<Reader> reader) {
  const std::lock_guard lock(mutex_);
  free_.push_back(std::move(reader));
}

GitObjectId GitRepository::TreeOf(const std::string& revision) {
  const Lease lease(*this);
  git_object* object = nullptr;
  if (git_revparse_single(&object, lease.get(), revision.c_str()) != 0) {
    // A revision that leads past what a shallow clone holds names the object it missed.
    const std::string message = LastMessage();
    constexpr std::string_view kMissed = "no match for id (";
    if (const std::size_t at = message.find(kMissed); at != std::string::npos) {
      const std::string id = message.substr(at + kMissed.size(), 40);
      throw GitError(GitError::Kind::kMissingObject, id + " (" + revision + ")", message);
    }
    throw GitError(GitError::Kind::kUnknownRevision, revision, message);
  }
  git_object* tree = nullptr;
  const int peeled = git_object_peel(&tree, object, GIT_OBJECT_TREE);
  const GitObjectId named = IdOf(git_object_id(object));
  git_object_free(object);
  if (peeled != 0) {
    if (peeled == GIT_ENOTFOUND && !Has(named)) {
      throw GitError(GitError::Kind::kMissingObject, named.Hex(), LastMessage());
    }
    throw GitError(GitError::Kind::kUnknownRevision, revision, LastMessage());
  }
  const GitObjectId id = IdOf(git_object_id(tree));
  git_object_free(tree);
  return id;
}

std::vector<GitTreeEntry> GitRepository::ReadTree(const GitObjectId& id) {
  {
    const Lease lease(*this, false);
    if (const std::optional<std::string> bytes = packs_->Read(id, kTree, lease.inflater())) {
      if (std::optional<std::vector<GitTreeEntry>> entries = ParseGitTree(*bytes)) {
        return std::move(*entries);
      }
    }
  }
  const Lease lease(*this);
  const git_oid oid = OidOf(id);
  git_tree* tree = nullptr;
  if (const int failed = git_tree_lookup(&tree, lease.get(), &oid)) {
    throw GitError(
        failed == GIT_ENOTFOUND ? GitError::Kind::kMissingObject : GitError::Kind::kOther, id.Hex(),
        LastMessage());
  }
  std::vector<GitTreeEntry> entries(git_tree_entrycount(tree));
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const git_tree_entry* entry = git_tree_entry_byindex(tree, i);
    GitTreeEntry& out = entries[i];
    out.name = git_tree_entry_name(entry);
    out.id = IdOf(git_tree_entry_id(entry));
    switch (git_tree_entry_filemode(entry)) {
      case GIT_FILEMODE_TREE:
        out.kind = GitTreeEntry::Kind::kTree;
        break;
      case GIT_FILEMODE_LINK:
        out.kind = GitTreeEntry::Kind::kLink;
        break;
      case GIT_FILEMODE_COMMIT:
        out.kind = GitTreeEntry::Kind::kSubmodule;
        break;
      default:
        out.kind = GitTreeEntry::Kind::kFile;
        break;
    }
  }
  git_tree_free(tree);
  return entries;
}

std::string GitRepository::ReadBlob(const GitObjectId& id) {
  const Lease lease(*this, false);
  if (std::optional<std::string> bytes = packs_->Read(id, kBlob, lease.inflater())) {
    return std::move(*bytes);
  }
  const git_oid oid = OidOf(id);
  git_blob* blob = nullptr;
  if (const int failed = git_blob_lookup(&blob, lease.get(), &oid)) {
    throw GitError(
        failed == GIT_ENOTFOUND ? GitError::Kind::kMissingObject : GitError::Kind::kOther, id.Hex(),
        LastMessage());
  }
  // Copied, so that no libgit2 object outlives the lease.
  std::string bytes(static_cast<const char*>(git_blob_rawcontent(blob)),
                    static_cast<std::size_t>(git_blob_rawsize(blob)));
  git_blob_free(blob);
  return bytes;
}

std::vector<std::pair<std::string, std::string>> GitRepository::Renames(const GitObjectId& before,
                                                                        const GitObjectId& after) {
  const Lease lease(*this);
  git_tree* trees[2] = {nullptr, nullptr};
  const GitObjectId* ids[2] = {&before, &after};
  std::vector<std::pair<std::string, std::string>> renames;
  git_diff* diff = nullptr;
  bool failed = false;
  for (int i = 0; i < 2 && !failed; ++i) {
    const git_oid oid = OidOf(*ids[i]);
    failed = git_tree_lookup(&trees[i], lease.get(), &oid) != 0;
  }
  if (!failed) failed = git_diff_tree_to_tree(&diff, lease.get(), trees[0], trees[1], nullptr) != 0;
  if (!failed) {
    git_diff_find_options find;
    git_diff_find_options_init(&find, GIT_DIFF_FIND_OPTIONS_VERSION);
    // git's defaults: renames at 50% similarity, among up to 1,000 files (diff.renameLimit).
    find.flags = GIT_DIFF_FIND_RENAMES;
    find.rename_limit = 1000;
    failed = git_diff_find_similar(diff, &find) != 0;
  }
  if (!failed) {
    for (std::size_t i = 0; i < git_diff_num_deltas(diff); ++i) {
      const git_diff_delta* delta = git_diff_get_delta(diff, i);
      if (delta->status == GIT_DELTA_RENAMED) {
        renames.emplace_back(delta->old_file.path, delta->new_file.path);
      }
    }
  }
  const std::string message = failed ? LastMessage() : std::string();
  git_diff_free(diff);
  git_tree_free(trees[0]);
  git_tree_free(trees[1]);
  if (failed) throw GitError(GitError::Kind::kOther, before.Hex() + ".." + after.Hex(), message);
  return renames;
}

bool GitRepository::Has(const GitObjectId& id) {
  const Lease lease(*this);
  git_odb* odb = nullptr;
  if (git_repository_odb(&odb, lease.get()) != 0) return false;
  const git_oid oid = OidOf(id);
  const bool has = git_odb_exists(odb, &oid) != 0;
  git_odb_free(odb);
  return has;
}

}  // namespace tallisk

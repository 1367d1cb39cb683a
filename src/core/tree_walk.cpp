#include "tree_walk.h"

#include <algorithm>
#include <cerrno>

#include "platform/mask_match.h"
#include "platform/name_order.h"
#include "trailing_delimiter.h"

namespace tallisk {

// A listed directory as later types need it: the names of its files that a later type may
// admit, packed one after another with a NUL after each, what was counted of each, and the
// subdirectories to enter.
struct TreeWalk::Node {
  std::string name;
  std::string files;
  std::vector<KeptCount> kept;  // one per name in `files`; never grows once handed out
  std::vector<Node> children;
  bool failed = false;  // could not be opened or listed: later types pass it over silently
};

// A directory that a later type walks again, opened only when one of its files needs it.
class TreeWalk::Reopened {
 public:
  // `parent` nullptr: the walk's base directory, opened by `name`.
  Reopened(TreeWalk& walk, Reopened* parent, const std::string& name, std::string path,
           WalkVisitor& visitor)
      : walk_(walk), parent_(parent), name_(name), path_(std::move(path)), visitor_(visitor) {}

  // nullptr when it has gone or could not be opened (reported when that is an error).
  const std::shared_ptr<Directory>& Get() {
    if (!tried_) {
      tried_ = true;
      if (!parent_) {
        dir_ = walk_.Open(nullptr, name_, path_, visitor_);
      } else if (Directory* parent = parent_->Get().get()) {
        dir_ = walk_.Open(parent, name_, path_, visitor_);
      }
    }
    return dir_;
  }
  const std::string& path() const { return path_; }

 private:
  TreeWalk& walk_;
  Reopened* parent_;
  const std::string& name_;
  std::string path_;
  WalkVisitor& visitor_;
  bool tried_ = false;
  std::shared_ptr<Directory> dir_;
};

bool IsAccessDenied(const IoError& error) noexcept {
  return error.systemError() == EACCES || error.systemError() == EPERM;
}

TreeWalk::TreeWalk(FileSystem& fs, const RunOptions& options)
    : fs_(fs), options_(options), base_(IncludeTrailingDelimiter(options.directory)) {
  for (const std::string& pattern : options.excludes) {
    (pattern.find('/') == std::string::npos ? nameExcludes_ : pathExcludes_).push_back(pattern);
  }
}

TreeWalk::~TreeWalk() = default;

void TreeWalk::Walk(std::size_t type, WalkVisitor& visitor) {
  if (type == 0) {
    root_ = std::make_unique<Node>();
    if (const std::shared_ptr<Directory> dir = Open(nullptr, base_, base_, visitor)) {
      ListAndVisit(*root_, dir, base_, visitor);
    } else {
      root_->failed = true;
    }
    if (options_.fileTypes.size() <= 1) root_.reset();
    return;
  }
  if (!root_ || root_->failed) return;
  Reopened dir(*this, nullptr, base_, base_, visitor);
  VisitAgain(*root_, dir, options_.fileTypes[type], visitor);
}

void TreeWalk::ListAndVisit(Node& node, const std::shared_ptr<Directory>& dir,
                            const std::string& base, WalkVisitor& visitor) {
  std::vector<DirEntry> entries;
  try {
    entries = dir->Entries();
  } catch (IoError& error) {
    node.failed = true;
    error.SetPath(base);
    visitor.DirectoryFailed(std::move(error));
    return;
  }
  std::sort(entries.begin(), entries.end(),
            [](const DirEntry& a, const DirEntry& b) { return NameLess(a.name, b.name); });

  const std::vector<std::string>& types = options_.fileTypes;
  const bool keep = types.size() > 1;
  struct Admitted {
    const std::string* name;
    bool first;  // the first type admits it
    bool later;  // a later type may admit it
  };
  std::vector<Admitted> files;
  std::size_t laterCount = 0;
  for (DirEntry& entry : entries) {
    const std::string& name = entry.name;
    const bool mayBeFile = name.size() > 2;
    const bool mayBeDirectory = options_.searchSubdirectories && name[0] != '.';
    if (!mayBeFile && !mayBeDirectory) continue;
    if (Excluded(name)) continue;

    const bool first = mayBeFile && MaskMatches(types[0], name);
    const bool later =
        mayBeFile && keep &&
        std::any_of(types.begin() + 1, types.end(),
                    [&name](const std::string& mask) { return MaskMatches(mask, name); });
    // Only an entry the walk may take is worth a stat to learn where it leads.
    const bool wanted = first || later;
    EntryKind kind = entry.kind;
    if ((kind == EntryKind::kLink && wanted) ||
        (kind == EntryKind::kUnknown && (wanted || mayBeDirectory))) {
      kind = dir->Resolve(name);
    }
    if (kind == EntryKind::kFile && wanted) {
      if (PathExcluded(base, name, false)) continue;
      files.push_back(Admitted{&name, first, later});
      laterCount += later;
    } else if (kind == EntryKind::kDirectory && mayBeDirectory && entry.kind != EntryKind::kLink) {
      if (PathExcluded(base, name, true)) continue;
      node.children.push_back(Node{std::move(entry.name), {}, {}, {}, false});
    }
  }

  node.kept.reserve(laterCount);  // the visitor may hold on to each element from here on
  for (const Admitted& file : files) {
    KeptCount* kept = nullptr;
    if (file.later) {
      node.files.append(*file.name).push_back('\0');
      kept = &node.kept.emplace_back();
    }
    if (file.first) {
      visitor.File(dir, *file.name, base + *file.name, kept);
    } else {
      visitor.FileForLater(dir, *file.name, *kept);
    }
  }
  files = {};
  entries = {};

  for (Node& child : node.children) {
    const std::string path = base + child.name + "/";
    if (const std::shared_ptr<Directory> sub = Open(dir.get(), child.name, path, visitor)) {
      ListAndVisit(child, sub, path, visitor);
    } else {
      child.failed = true;
    }
    if (!keep) child = Node{};  // nothing later needs it
  }
}

void TreeWalk::VisitAgain(Node& node, Reopened& dir, const std::string& mask,
                          WalkVisitor& visitor) {
  static const std::shared_ptr<Directory> kNotNeeded;
  std::size_t index = 0;
  for (std::size_t at = 0; at < node.files.size(); ++index) {
    const std::size_t end = node.files.find('\0', at);
    const std::string name = node.files.substr(at, end - at);
    at = end + 1;
    if (!MaskMatches(mask, name)) continue;
    KeptCount& kept = node.kept[index];
    visitor.File(kept.counted ? kNotNeeded : dir.Get(), name, dir.path() + name, &kept);
  }
  for (Node& child : node.children) {
    if (child.failed) continue;
    Reopened sub(*this, &dir, child.name, dir.path() + child.name + "/", visitor);
    VisitAgain(child, sub, mask, visitor);
  }
}

std::shared_ptr<Directory> TreeWalk::Open(Directory* parent, const std::string& name,
                                          const std::string& path, WalkVisitor& visitor) {
  try {
    return parent ? parent->OpenDirectory(name) : fs_.OpenDirectory(name);
  } catch (IoError& error) {
    // A directory that may not be read yields nothing; only a run that goes on past
    // errors, or names such folders, says so.
    if (!IsAccessDenied(error) || options_.keepGoing || options_.nameDeniedFolders) {
      error.SetPath(path);
      visitor.DirectoryFailed(std::move(error));
    }
    return nullptr;
  }
}

bool TreeWalk::Excluded(const std::string& name) const {
  return std::any_of(nameExcludes_.begin(), nameExcludes_.end(),
                     [&name](const std::string& pattern) { return MaskMatches(pattern, name); });
}

// `base` is the full path of the entry's directory, ending in "/".
bool TreeWalk::PathExcluded(const std::string& base, const std::string& name, bool folder) const {
  if (pathExcludes_.empty()) return false;
  const std::string path = base.substr(base_.size()) + name;
  return std::any_of(pathExcludes_.begin(), pathExcludes_.end(), [&](const std::string& pattern) {
    if (pattern.ends_with('/') && !folder) return false;
    // "build/" is a name still, taking folders only.
    const bool byName = pattern.find('/') == pattern.size() - 1;
    return byName ? MaskMatches(std::string_view(pattern).substr(0, pattern.size() - 1), name)
                  : PathMaskMatches(pattern, path);
  });
}

}  // namespace tallisk

#include "core/walk/tree_walk.h"

#include <algorithm>
#include <cerrno>

#include "core/git/git_config.h"
#include "core/model/run_progress.h"
#include "core/walk/descriptor_shares.h"
#include "core/walk/kept_files.h"
#include "core/walk/trailing_delimiter.h"
#include "platform/descriptor_limit.h"
#include "platform/mask_match.h"
#include "platform/name_order.h"

namespace tallisk {
namespace {

// Whether `packed` (names with a NUL after each) holds `name`.
bool Holds(std::string_view packed, std::string_view name) {
  for (std::size_t at = 0; at < packed.size();) {
    const std::size_t end = packed.find('\0', at);
    if (packed.substr(at, end - at) == name) return true;
    at = end + 1;
  }
  return false;
}

}  // namespace

// A listed directory as later types need it: the names of its files that a later type may
// admit, packed one after another with a NUL after each, where their numbers were counted
// ahead, and the subdirectories to enter. Once the walk keeps no more, a directory keeps the
// names before that point only, and later types list it again for the files after them.
struct TreeWalk::Node {
  std::string name;
  KeptFiles files;
  bool cut = false;     // later types list the files after the last in `files` again
  std::string ignored;  // when cut, names that git ignores, each followed by a NUL
  // The place of the first file's numbers, the others' following it; none when they were not
  // counted ahead.
  std::optional<CountedAhead::Index> ahead;
  std::vector<Node> children;
  bool failed = false;  // could not be opened or listed: later types pass it over silently
};

// A directory that a later type walks again, opened only when one of its files needs it.
class TreeWalk::Reopened {
 public:
  // `parent` nullptr: the walk's base directory, opened by `name`.
  Reopened(TreeWalk& walk, Reopened* parent, const std::string& name, std::string path,
           WalkVisitor& visitor)
      : walk_(walk),
        parent_(parent),
        name_(name),
        path_(std::move(path)),
        visitor_(visitor),
        depth_(parent ? parent->depth_ + 1 : 0) {}

  // nullptr when it has gone or could not be opened (reported when that is an error).
  const std::shared_ptr<Directory>& Get() {
    if (!tried_) {
      tried_ = true;
      if (!parent_) {
        dir_ = walk_.Open(nullptr, name_, path_, visitor_);
      } else if (Directory* parent = parent_->Get().get()) {
        dir_ = walk_.Open(parent, name_, path_, visitor_);
        // Deep down only the directory at hand stays open; its parent is opened again from
        // its own when needed.
        if (depth_ > walk_.openLevels_) parent_->Release();
      }
    }
    return dir_;
  }
  const std::string& path() const { return path_; }

 private:
  void Release() {
    if (!dir_) return;
    dir_.reset();
    tried_ = false;
  }
  TreeWalk& walk_;
  Reopened* parent_;
  const std::string& name_;
  std::string path_;
  WalkVisitor& visitor_;
  std::size_t depth_;
  bool tried_ = false;
  std::shared_ptr<Directory> dir_;
};

TreeWalk::TreeWalk(FileSystem& fs, const RunOptions& options, std::size_t keepLimit)
    : fs_(fs),
      options_(options),
      base_(IncludeTrailingDelimiter(options.directory)),
      rules_(options, base_),
      keepLimit_(keepLimit),
      openLevels_(ShareDescriptors(DescriptorLimit(), 1, 0).openLevels) {}

TreeWalk::~TreeWalk() = default;

void TreeWalk::Walk(std::size_t type, WalkVisitor& visitor) {
  if (type == 0) {
    root_ = std::make_unique<Node>();
    ahead_ = CountedAhead();
    kept_ = 0;
    names_.clear();
    anchor_.reset();
    if (options_.gitignore) {
      gitIgnore_ = std::make_unique<GitIgnore>(fs_, base_, UserFolders::FromEnvironment());
      ReportProblems(visitor);
    }
    if (std::shared_ptr<Directory> dir = Open(nullptr, base_, base_, visitor)) {
      ListAndVisit(*root_, std::move(dir), base_, visitor);
    } else {
      root_->failed = true;
    }
    if (options_.fileTypes.size() <= 1) root_.reset();
    gitIgnore_.reset();
    return;
  }
  if (!root_ || root_->failed) return;
  Reopened dir(*this, nullptr, base_, base_, visitor);
  VisitAgain(*root_, dir, type, visitor);
}

void TreeWalk::ListAndVisit(Node& node, std::shared_ptr<Directory> dir, const std::string& base,
                            WalkVisitor& visitor) {
  std::optional<std::vector<DirEntry>> listed = List(*dir, base, visitor);
  if (!listed) {
    node.failed = true;
    return;
  }
  std::vector<DirEntry> entries = std::move(*listed);
  if (gitIgnore_) {
    std::string text;
    std::vector<IoError> problems;
    bool holdsGit = false;
    for (const DirEntry& entry : entries) {
      if (entry.name == ".gitignore" && gitIgnore_->ReadsIgnoreFiles()) {
        text = ReadGitFile(*dir, entry.name, base + entry.name, kIgnoreFileLimit, problems);
      }
      holdsGit = holdsGit || entry.name == ".git";
    }
    for (IoError& problem : problems) visitor.RulePassedOver(std::move(problem));
    gitIgnore_->Enter(std::string_view(base).substr(base_.size()), text, holdsGit);
    ReportProblems(visitor);
  }

  const std::vector<std::string>& types = options_.fileTypes;
  const bool keep = types.size() > 1;
  const bool countAhead = keep && visitor.CountsAhead();
  struct Admitted {
    const std::string* name;
    bool first;  // the first type admits it
    bool later;  // a later type may admit it
  };
  // Several types finding one file count it once, under the first.
  const auto firstTypeOf = [&](const Admitted& file) {
    return static_cast<std::uint32_t>(file.first ? 0 : FirstTypeOf(*file.name, 1, types.size()));
  };
  std::vector<Admitted> files;
  std::vector<const std::string*> ignored;  // files that git ignores and a later type may admit
  for (DirEntry& entry : entries) {
    RunProgress::Tick();
    const std::string& name = entry.name;
    const bool mayBeFile = rules_.MayBeFile(name);
    const bool mayBeDirectory = rules_.MayBeDirectory(name);
    if (!mayBeFile && !mayBeDirectory) continue;
    if (rules_.Excluded(name)) continue;

    const bool first = mayBeFile && MaskMatches(types[0], name);
    const bool later = mayBeFile && keep && FirstTypeOf(name, 1, types.size()) < types.size();
    // Only an entry the walk may take is worth a stat to learn where it leads.
    const bool wanted = first || later;
    EntryKind kind = entry.kind;
    if ((kind == EntryKind::kLink && wanted) ||
        (kind == EntryKind::kUnknown && (wanted || mayBeDirectory))) {
      kind = Resolve(*dir, base, name, visitor);
    }
    if (kind == EntryKind::kFile && wanted) {
      if (rules_.PathExcluded(base, name, false)) continue;
      if (GitIgnored(base, name, false)) {
        if (later) ignored.push_back(&name);
        continue;
      }
      files.push_back(Admitted{&name, first, later});
    } else if (kind == EntryKind::kDirectory && mayBeDirectory && entry.kind != EntryKind::kLink) {
      if (rules_.PathExcluded(base, name, true) || GitIgnored(base, name, true)) continue;
      node.children.emplace_back().name = std::move(entry.name);
    }
  }

  for (const Admitted& file : files) {
    std::optional<AheadPlace> place;
    if (file.later && !node.cut && kept_ == keepLimit_) node.cut = true;
    if (file.later && !node.cut) {
      ++kept_;
      node.files.Add(*file.name, firstTypeOf(file));
      if (countAhead) {
        place = AheadPlace{&ahead_, ahead_.Reserve()};
        if (!node.ahead) node.ahead = place->index;
      }
    }
    if (file.first) {
      visitor.File(dir, *file.name, base + *file.name, place, false);
    } else if (place) {
      visitor.FileForLater(dir, *file.name, *place);
    }
  }
  if (node.cut) {
    for (const std::string* name : ignored) node.ignored.append(*name).push_back('\0');
  }
  files = {};
  ignored = {};
  entries = {};

  const std::size_t depth = names_.size();
  if (depth == openLevels_) anchor_ = dir;
  bool gone = false;
  for (Node& child : node.children) {
    if (!dir && !gone) {
      dir = Reopen(base, visitor);
      gone = !dir;
    }
    const std::string path = base + child.name + "/";
    std::shared_ptr<Directory> sub = dir ? Open(dir.get(), child.name, path, visitor) : nullptr;
    if (sub) {
      if (depth > openLevels_) dir.reset();  // opened again from the anchor when needed
      names_.push_back(&child.name);
      ListAndVisit(child, std::move(sub), path, visitor);
      names_.pop_back();
    } else {
      child.failed = true;
    }
    if (!keep) child = Node{};  // nothing later needs it
  }
  if (depth == openLevels_) anchor_.reset();
  if (gitIgnore_) gitIgnore_->Leave();
}

void TreeWalk::EnterListed(std::string name, bool failed) {
  Node* node = nullptr;
  if (listedWay_.empty()) {
    root_ = std::make_unique<Node>();
    ahead_ = CountedAhead();
    kept_ = 0;
    node = root_.get();
  } else {
    node = &listedWay_.back()->children.emplace_back();
    node->name = std::move(name);
  }
  node->failed = failed;
  listedWay_.push_back(node);
}

std::optional<AheadPlace> TreeWalk::KeepListed(std::string_view name, std::uint32_t firstType) {
  Node& node = *listedWay_.back();
  if (!node.cut && kept_ == keepLimit_) node.cut = true;
  if (node.cut) return std::nullopt;
  ++kept_;
  node.files.Add(name, firstType);
  const AheadPlace place{&ahead_, ahead_.Reserve()};
  if (!node.ahead) node.ahead = place.index;
  return place;
}

void TreeWalk::LeaveListed() {
  listedWay_.pop_back();
}

std::shared_ptr<Directory> TreeWalk::Reopen(const std::string& path, WalkVisitor& visitor) {
  std::shared_ptr<Directory> dir = anchor_;
  for (std::size_t level = openLevels_; dir && level < names_.size(); ++level) {
    dir = Open(dir.get(), *names_[level], path, visitor);
  }
  return dir;
}

void TreeWalk::VisitAgain(Node& node, Reopened& dir, std::size_t type, WalkVisitor& visitor) {
  const std::string& mask = options_.fileTypes[type];
  std::size_t index = 0;
  node.files.ForEach([&](std::string_view kept, std::uint32_t firstType) {
    const std::size_t at = index++;
    if (firstType > type || !MaskMatches(mask, kept)) return;
    const std::string name(kept);
    const bool repeated = firstType < type;
    if (node.ahead) {
      const auto place = static_cast<CountedAhead::Index>(*node.ahead + at);
      visitor.CountedFile(dir.path() + name, AheadPlace{&ahead_, place}, repeated);
    } else {
      visitor.File(dir.Get(), name, dir.path() + name, std::nullopt, repeated);
    }
  });
  if (node.cut) VisitListedAgain(node, dir, type, visitor);
  for (Node& child : node.children) {
    if (child.failed) continue;
    Reopened sub(*this, &dir, child.name, dir.path() + child.name + "/", visitor);
    VisitAgain(child, sub, type, visitor);
  }
}

void TreeWalk::VisitListedAgain(const Node& node, Reopened& dir, std::size_t type,
                                WalkVisitor& visitor) {
  const std::string& mask = options_.fileTypes[type];
  const std::shared_ptr<Directory>& open = dir.Get();
  if (!open) return;
  const std::optional<std::vector<DirEntry>> entries = List(*open, dir.path(), visitor);
  if (!entries) return;
  // The names kept are the first of the directory's: the files to visit now follow them.
  const std::string_view last = node.files.Last();
  for (const DirEntry& entry : *entries) {
    RunProgress::Tick();
    const std::string& name = entry.name;
    if (!last.empty() && !NameLess(last, name)) continue;
    if (name.size() <= 2 || rules_.Excluded(name) || !MaskMatches(mask, name)) continue;
    if (!rules_.MayBeFile(name)) continue;
    EntryKind kind = entry.kind;
    if (kind == EntryKind::kLink || kind == EntryKind::kUnknown) {
      kind = Resolve(*open, dir.path(), name, visitor);
    }
    if (kind != EntryKind::kFile || rules_.PathExcluded(dir.path(), name, false) ||
        Holds(node.ignored, name)) {
      continue;
    }
    visitor.File(open, name, dir.path() + name, std::nullopt, FirstTypeOf(name, 0, type) < type);
  }
}

std::size_t TreeWalk::FirstTypeOf(std::string_view name, std::size_t from, std::size_t to) const {
  const std::vector<std::string>& types = options_.fileTypes;
  for (std::size_t type = from; type < to; ++type) {
    if (MaskMatches(types[type], name)) return type;
  }
  return to;
}

std::optional<std::vector<DirEntry>> TreeWalk::List(Directory& dir, const std::string& base,
                                                    WalkVisitor& visitor) {
  std::vector<DirEntry> entries;
  try {
    entries = dir.Entries();
  } catch (IoError& error) {
    // A listing refused for the reasons an open is refused yields nothing, as that open would.
    const int reason = error.systemError();
    if (reason == ENOENT || reason == ENOTDIR) return std::nullopt;
    if (FailurePolicy(options_).ForFolder(error) != FailurePolicy::Outcome::kPassOver) {
      error.SetPath(base);
      visitor.DirectoryFailed(std::move(error));
    }
    return std::nullopt;
  }
  std::sort(entries.begin(), entries.end(),
            [](const DirEntry& a, const DirEntry& b) { return NameLess(a.name, b.name); });
  return entries;
}

std::shared_ptr<Directory> TreeWalk::Open(Directory* parent, const std::string& name,
                                          const std::string& path, WalkVisitor& visitor) {
  try {
    return parent ? parent->OpenDirectory(name) : fs_.OpenDirectory(name);
  } catch (IoError& error) {
    if (FailurePolicy(options_).ForFolder(error) != FailurePolicy::Outcome::kPassOver) {
      error.SetPath(path);
      visitor.DirectoryFailed(std::move(error));
    }
    return nullptr;
  }
}

EntryKind TreeWalk::Resolve(Directory& dir, const std::string& base, const std::string& name,
                            WalkVisitor& visitor) {
  try {
    return dir.Resolve(name);
  } catch (IoError& error) {
    error.SetPath(base + name);
    visitor.DirectoryFailed(std::move(error));
    return EntryKind::kOther;
  }
}

void TreeWalk::ReportProblems(WalkVisitor& visitor) {
  for (IoError& problem : gitIgnore_->TakeProblems()) visitor.RulePassedOver(std::move(problem));
}

bool TreeWalk::GitIgnored(const std::string& base, const std::string& name, bool folder) const {
  if (!gitIgnore_) return false;
  relative_.assign(base, base_.size()).append(name);
  return gitIgnore_->Ignored(relative_, folder);
}

}  // namespace tallisk

#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/git/gitignore.h"
#include "core/model/count_options.h"
#include "core/model/failure_policy.h"
#include "core/walk/counted_ahead.h"
#include "core/walk/entry_rules.h"
#include "platform/file_system.h"
#include "platform/io_error.h"

namespace tallisk {

// Receives what a walk finds, in the order the report shows it.
class WalkVisitor {
 public:
  virtual ~WalkVisitor() = default;
  // Whether the visitor counts the files that later types admit while the first walk has their
  // directory open (File's `keep`, FileForLater), so that each is read once per run; when not,
  // every type opens its files in its own turn.
  virtual bool CountsAhead() const { return false; }
  // An admitted file to deal with now: `directory` holds it (nullptr when that directory has
  // gone since it was listed), `path` is its full path. `keep` is set when a visitor that
  // counts ahead is to keep the file's numbers there for a later type. `repeated` is set when
  // an earlier type of the run admitted the file too.
  virtual void File(const std::shared_ptr<Directory>& directory, const std::string& name,
                    std::string path, std::optional<AheadPlace> keep, bool repeated) = 0;
  // A file that only later types admit, found by the first walk while its directory is open:
  // to be counted now into `keep`. Only for a visitor that counts ahead.
  virtual void FileForLater(const std::shared_ptr<Directory>& /*directory*/,
                            const std::string& /*name*/, AheadPlace /*keep*/) {}
  // An admitted file whose numbers were counted ahead into `place`: nothing needs to open it.
  // `repeated` as for File().
  virtual void CountedFile(std::string /*path*/, AheadPlace /*place*/, bool /*repeated*/) {}
  // A directory that could not be opened or read, or an entry of it whose kind could not be
  // learnt; `error.path()` names it. Not
  // called for a directory that has gone or is no directory, nor, without RunOptions::keepGoing
  // or RunOptions::nameDeniedFolders, for one that may not be read: those yield no entries
  // silently.
  virtual void DirectoryFailed(IoError error) = 0;
  // A file of git's rules that the walk passed over and went on without (unreadable, too big,
  // damaged), or what git said when asked; `error.path()` names it. The walk goes on.
  virtual void RulePassedOver(IoError error) = 0;
};

// The walk of a run. Each directory is listed once per run and that listing serves every type:
// the first walk lists the tree and keeps of it only what later types still need, for up to
// kKeepLimit files. Later types open a directory again only when one of their files there was
// not counted ahead, and list it again only for the files past that limit.
//
// A walk visits a directory's admitted files by name (A to Z folded, ties by bytes), then, when
// searching subdirectories, each real subdirectory in the same order, depth-first. A file is
// admitted when it is a regular file or a link to one, its name is longer than two bytes,
// matches the type and matches no exclude; a subdirectory is entered when its name does not
// begin with "." (with RunOptions::hiddenFolders: is not .git, .hg or .svn) and matches no
// exclude. Links to directories are never entered. With
// RunOptions::gitignore, what git ignores is neither admitted nor entered.
class TreeWalk {
 public:
  // How many files the first walk keeps for later types at most, their names and the numbers
  // counted ahead: what lies beyond is listed again, and counted again, in a later type's turn,
  // so a run's memory stays flat at any tree size.
  static constexpr std::size_t kKeepLimit = std::size_t{1} << 15;

  TreeWalk(FileSystem& fs, const RunOptions& options, std::size_t keepLimit = kKeepLimit);
  ~TreeWalk();
  TreeWalk(const TreeWalk&) = delete;
  TreeWalk& operator=(const TreeWalk&) = delete;

  // Walks options.fileTypes[type]; the types must be walked in order, each once. What the walk
  // keeps for later types, the numbers counted ahead among it, lives until the walk ends.
  void Walk(std::size_t type, WalkVisitor& visitor);

  // The first walk done elsewhere, from listings made as ListFolder makes them, told here
  // folder by folder in walk order so that later types find what they need: EnterListed()
  // each folder as its steps are handed back (the base first, with any name), KeepListed()
  // each of its files that a later type may admit, in order, and LeaveListed() it once its
  // folders are done. `failed`: it could not be opened or listed. Not with git's rules.
  void EnterListed(std::string name, bool failed);
  // Where the numbers of the file `name`, which the types from `firstType` on admit, are to be
  // counted ahead; none past the limit of what is kept.
  std::optional<AheadPlace> KeepListed(std::string_view name, std::uint32_t firstType);
  void LeaveListed();

  // Whether options.excludes[index] has passed over a file or folder in the walks so far.
  bool ExcludeMatched(std::size_t index) const { return rules_.Matched(index); }

 private:
  struct Node;
  class Reopened;

  void ListAndVisit(Node& node, std::shared_ptr<Directory> dir, const std::string& base,
                    WalkVisitor& visitor);
  // The directory being walked, opened again from the anchor by the names on the way down;
  // nullptr when it has gone (reported as Open reports).
  std::shared_ptr<Directory> Reopen(const std::string& path, WalkVisitor& visitor);
  void VisitAgain(Node& node, Reopened& dir, std::size_t type, WalkVisitor& visitor);
  // Visits the files of `node` past those it kept, listed anew.
  // The first of the types from `from` up to `to` whose mask matches `name`; `to` for none.
  std::size_t FirstTypeOf(std::string_view name, std::size_t from, std::size_t to) const;
  void VisitListedAgain(const Node& node, Reopened& dir, std::size_t type, WalkVisitor& visitor);
  // The entries of `dir` by name, as a walk visits them; none when the listing failed (reported
  // as ListAndVisit reports it).
  std::optional<std::vector<DirEntry>> List(Directory& dir, const std::string& base,
                                            WalkVisitor& visitor);
  std::shared_ptr<Directory> Open(Directory* parent, const std::string& name,
                                  const std::string& path, WalkVisitor& visitor);
  // Where the entry `name` of `dir` (at `base`) leads; kOther, reported, when that cannot be
  // learnt.
  EntryKind Resolve(Directory& dir, const std::string& base, const std::string& name,
                    WalkVisitor& visitor);
  // Hands what the ignore rules passed over to `visitor`.
  void ReportProblems(WalkVisitor& visitor);
  bool GitIgnored(const std::string& base, const std::string& name, bool folder) const;

  FileSystem& fs_;
  const RunOptions& options_;
  std::string base_;
  EntryRules rules_;
  std::unique_ptr<Node> root_;  // what later types need of the tree
  const std::size_t keepLimit_;
  // How many directories down from the base the walk keeps open while it walks below them.
  // Deeper ones are closed while their subdirectories are walked and opened again by name from
  // the deepest one kept, so a tree of any depth needs a bounded number of descriptors.
  const std::size_t openLevels_;
  std::size_t kept_ = 0;                  // files kept in the nodes of `root_`
  CountedAhead ahead_;                    // the numbers of its files counted ahead
  mutable std::string relative_;          // reused for the path below the base
  std::unique_ptr<GitIgnore> gitIgnore_;  // with RunOptions::gitignore, in the first walk
  // The first walk's way down: the name of each directory below the base, and the directory
  // kept open at the deepest level that stays open.
  std::vector<const std::string*> names_;
  std::shared_ptr<Directory> anchor_;
  std::vector<Node*> listedWay_;  // the first walk done elsewhere: the folders entered
};

}  // namespace tallisk

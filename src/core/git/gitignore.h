#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/git/git_glob.h"
#include "core/git/git_listing.h"
#include "platform/file_system.h"
#include "platform/io_error.h"
#include "platform/user_folders.h"

namespace tallisk {

// The patterns of one ignore file (".gitignore", ".git/info/exclude", core.excludesFile) as
// gitignore(5) reads them, for paths below the folder `base` ("" or "src/gen/", relative to
// the work tree's top). Each pattern is judged in time linear in it and the path for the
// patterns git files hold, and never more than their product.
class IgnoreFile {
 public:
  IgnoreFile(std::string_view text, std::string base);

  enum class Verdict { kNone, kIgnored, kKept };
  // What the last pattern that matches `path` (relative to the top, below `base`) says.
  Verdict Judge(std::string_view path, bool isDirectory) const;

  bool empty() const { return patterns_.empty(); }

 private:
  struct Pattern {
    bool negated = false;
    bool directoryOnly = false;
    bool anchored = false;  // holds a "/": matched against the path below `base`
    // Most patterns are a name or "*" and an ending: those are compared, not matched.
    enum class Form { kGlob, kName, kEnding } form = Form::kGlob;
    std::string literal;  // the name, or the ending
    // Of an anchored glob whose last part is a name or "*" and an ending: that part, which
    // the entry's own name must have before the whole path is worth matching.
    Form last = Form::kGlob;
    std::string lastLiteral;
    std::optional<GlobPart> name;  // an unanchored glob, matched against the entry's name
    std::optional<PathGlob> path;  // an anchored one
  };
  std::vector<Pattern> patterns_;
  std::string base_;
};

// The ignore rules that apply during a walk, as git applies them to a work tree. Where git is
// installed and the files lie on the system's own file system, git itself lists the files
// (`git ls-files --cached --others --exclude-standard`), each repository inside the tree
// (a submodule, a nested one) by its own index and rules. Otherwise the rules are read here:
// the user's core.excludesFile, the repository's info/exclude, and each folder's .gitignore
// from the top of the work tree down to the folder at hand, a deeper file overriding a higher
// one; a file the index tracks is never ignored, nor a folder that holds one. A ".git" file
// (the link of a worktree or a submodule) is always ignored.
class GitIgnore {
 public:
  // Finds the work tree that holds `directory` (the walk's base, ending in "/") and reads the
  // rules that apply above and at it, with the user's git settings found in `user`. Outside
  // any work tree, `directory` is the top.
  GitIgnore(FileSystem& fs, const std::string& directory, const UserFolders& user);

  // Whether Enter() is to be handed the next folder's .gitignore: not where git lists the files.
  bool ReadsIgnoreFiles() const { return listings_.empty(); }

  // Enters the folder `relative` (below the walk's base, "" for the base, else ending in "/")
  // with the text of its .gitignore; `holdsGit`: the folder holds a ".git", so that a folder
  // outside any work tree that git lists is listed by git from there on. Leave() undoes the
  // last Enter().
  void Enter(std::string_view relative, std::string_view gitignoreText, bool holdsGit = false);
  void Leave();

  // Whether the entry `relative` (below the walk's base) is ignored.
  bool Ignored(std::string_view relative, bool isDirectory) const;

  // What was passed over since the last call, each named by its path: a file that could not
  // be read or was too big, an index that git would refuse, what git said.
  std::vector<IoError> TakeProblems() { return std::exchange(problems_, {}); }

 private:
  struct Listed {
    GitListing listing;
    std::size_t prefix;  // bytes of the walk's relative paths before the listing's own
  };
  // The rules of one repository read here: the outer one's, and one per repository inside the
  // tree while the walk is in it.
  struct Rules {
    std::vector<std::unique_ptr<IgnoreFile>> files;  // lowest precedence first
    std::vector<std::string> tracked;  // the index's paths relative to the top, sorted
    std::string prefix;      // the folder first walked, relative to the top: "" or ending in "/"
    std::size_t offset = 0;  // bytes of the walk's relative paths before the rules' own
  };
  // What one Enter() did, for Leave() to undo.
  struct Level {
    std::size_t files;  // the rules' files before it
    bool ignored;       // the folder is ignored, entered for its tracked files only
    bool listed;        // it pushed a listing
    bool ruled;         // it pushed rules
  };
  bool JudgeFromTop(const Rules& rules, std::string_view path, bool isDirectory) const;
  // Reads the rules of the work tree that holds the folder `absolute` (or whose top it is).
  Rules ReadOwnRules(const std::string& absolute);
  void Said(const std::string& path, std::vector<IoError> said);
  // Asks git for the files of the repository at `relative` and lists by them below it; false,
  // changing nothing, where no git is there to ask and git did not list above either.
  bool AskGitBelow(std::string_view relative);
  bool InIgnored() const { return levels_.empty() ? all_ : levels_.back().ignored; }

  FileSystem& fs_;
  UserFolders user_;
  std::string absolute_;          // the walk's base, as git is asked for it
  bool native_ = false;           // git sees the files the walk sees
  std::vector<Listed> listings_;  // where git lists: the innermost repository's last
  std::vector<Rules> rules_;      // where the rules are read here: the innermost's last
  std::vector<Level> levels_;     // per Enter()
  bool all_ = false;              // the base lies in an ignored folder
  std::vector<IoError> problems_;
  mutable std::string path_;  // reused for the path relative to the top
};

}  // namespace tallisk

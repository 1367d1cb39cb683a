#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_system.h"
#include "platform/user_folders.h"

namespace tallisk {

// The patterns of one ignore file (".gitignore", ".git/info/exclude", core.excludesFile) as
// gitignore(5) reads them, for paths below the folder `base` ("" or "src/gen/", relative to
// the work tree's top).
class IgnoreFile {
 public:
  IgnoreFile(std::string_view text, std::string base);

  enum class Verdict { kNone, kIgnored, kKept };
  // What the last pattern that matches `path` (relative to the top, below `base`) says.
  Verdict Judge(std::string_view path, bool isDirectory) const;

  bool empty() const { return patterns_.empty(); }

 private:
  struct Pattern {
    std::string glob;  // without "!", a leading "/" and a trailing "/"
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
  };
  std::vector<Pattern> patterns_;
  std::string base_;
};

// The ignore rules that apply during a walk, as git applies them to a work tree: the user's
// core.excludesFile, the repository's .git/info/exclude, and each folder's .gitignore from the
// top of the work tree down to the folder at hand, a deeper file overriding a higher one. A
// file the index tracks is never ignored, nor a folder that holds one.
class GitIgnore {
 public:
  // Finds the work tree that holds `directory` (the walk's base, ending in "/") and reads the
  // rules that apply above and at it, with the user's git settings found in `user`. Outside
  // any work tree, `directory` is the top.
  GitIgnore(FileSystem& fs, const std::string& directory, const UserFolders& user);

  // Enters the folder `relative` (below the walk's base, "" for the base, else ending in "/")
  // with the text of its .gitignore; Leave() undoes the last Enter().
  void Enter(std::string_view relative, std::string_view gitignoreText);
  void Leave();

  // Whether the entry `relative` (below the walk's base) is ignored.
  bool Ignored(std::string_view relative, bool isDirectory) const;

 private:
  bool JudgeFromTop(std::string_view path, bool isDirectory) const;

  std::vector<std::unique_ptr<IgnoreFile>> files_;  // lowest precedence first
  bool all_ = false;                                // the base lies in an ignored folder
  std::vector<std::size_t> entered_;                // files_ size before each Enter()
  std::vector<bool> ignoredFolders_;  // per Enter(): entered for its tracked files only
  std::vector<std::string> tracked_;  // the index's paths relative to the top, sorted
  std::string prefix_;                // the walk's base relative to the top: "" or ending in "/"
  mutable std::string path_;          // reused for the path relative to the top
};

// The text of `path` read through `fs`; empty when it does not exist or cannot be read.
std::string ReadIgnoreText(FileSystem& fs, const std::string& path);

}  // namespace tallisk

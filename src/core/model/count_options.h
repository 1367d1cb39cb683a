#pragma once

#include <array>
#include <string>
#include <vector>

namespace tallisk {

struct Language;

// The comment kinds in the order of their list: index 0 "/* ... */", 1 "// ...", 2 "{ ... }".
enum CommentKind { kBlockComment = 0, kLineComment = 1, kBraceComment = 2 };

// How each line of a file is judged.
struct CountOptions {
  bool countBlankLines = true;            // blank lines count as lines
  bool countCommentLines = true;          // a line that begins with a comment counts as a line
  std::array<bool, 3> commentKinds = {};  // the comment kinds recognised, by CommentKind
  // Judge a file of a known language by its syntax across lines: its code, comment and blank
  // lines.
  bool syntax = false;
  // With syntax: judge every file as this language instead of finding its own.
  const Language* forcedLanguage = nullptr;
  // With syntax: count only the files that have a language, and with skipGenerated only those
  // that do not say they are generated; the others are read no further than their first block,
  // and reported as left out (tallisk-count --by-language without -t, --no-generated).
  bool languagesOnly = false;
  bool skipGenerated = false;
  // Lines holding this text (A to Z in either case) are counted as hits; empty for none. A run
  // sets it from RunOptions::searchEnabled and RunOptions::searchText.
  std::string search;
};

// Everything a count or a concatenation is asked to do.
struct RunOptions {
  std::string directory;               // where to walk, as the user typed it
  std::vector<std::string> fileTypes;  // the masks to walk for, in turn
  bool searchSubdirectories = true;    // walk the subdirectories too
  bool searchEnabled = false;          // count the lines holding searchText
  std::string searchText;              // the text searched for, as the user typed it
  CountOptions count;
  // Files and folders passed over (type wildcards): a pattern without "/" is matched against
  // the name, one with "/" against the path below `directory`; one ending in "/" takes folders
  // only.
  std::vector<std::string> excludes;
  unsigned jobs = 0;               // threads that read files; 0 for one per core
  bool keepGoing = false;          // report a file or folder that cannot be read, go on
  bool nameDeniedFolders = false;  // report a folder that may not be entered, go on
  bool gitignore = false;          // pass over what git ignores (.gitignore and the rest)
  // Enter folders whose names begin with "." too, all but .git, .hg and .svn.
  bool hiddenFolders = false;
};

}  // namespace tallisk

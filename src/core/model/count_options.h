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
  bool countBlankLines = true;            // "Leerzeilen mitzählen"
  bool countCommentLines = true;          // "Kommentarzeilen mitzählen"
  std::array<bool, 3> commentKinds = {};  // ticks of the comment kinds, by CommentKind
  // Judge a file of a known language by its syntax across lines: its code, comment and blank
  // lines (tallisk-count --syntax). The window never sets it.
  bool syntax = false;
  // With syntax: judge every file as this language instead of finding its own.
  const Language* forcedLanguage = nullptr;
  // With syntax: count only the files that have a language, and with skipGenerated only those
  // that do not say they are generated; the others are read no further than their first block,
  // and reported as left out (tallisk-count --by-language without -t, --no-generated).
  bool languagesOnly = false;
  bool skipGenerated = false;
};

// Everything a count or a concatenation reads from the window when it starts.
struct RunOptions {
  std::string directory;               // the directory field, as typed
  std::vector<std::string> fileTypes;  // the ticked masks, in list order
  bool searchSubdirectories = true;    // "Unterverzeichnisse durchsuchen"
  bool searchEnabled = false;          // "Häufigkeit der Zeichenfolge"
  std::string searchText;              // the search text field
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

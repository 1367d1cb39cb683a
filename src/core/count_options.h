#pragma once

#include <array>
#include <string>
#include <vector>

namespace tallisk {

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
};

// Everything a count or a concatenation reads from the window when it starts.
struct RunOptions {
  std::string directory;               // the directory field, as typed
  std::vector<std::string> fileTypes;  // the ticked masks, in list order
  bool searchSubdirectories = true;    // "Unterverzeichnisse durchsuchen"
  bool searchEnabled = false;          // "Häufigkeit der Zeichenfolge"
  std::string searchText;              // the search text field
  CountOptions count;
  std::vector<std::string> excludes;  // names of files and folders passed over (type wildcards)
  unsigned jobs = 0;                  // threads that read files; 0 for one per core
  bool keepGoing = false;             // report a file or folder that cannot be read, go on
};

}  // namespace tallisk

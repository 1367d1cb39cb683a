#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <stdexcept>
#include <string>

#include "support/temp_tree.h"

namespace tallisk::testing {

// One tree of what trips a walk up, for the walk and the run tests alike:
//
//   .hidden.cpp    a hidden file: counted (only hidden folders are passed over)
//   A.cpp a.CPP    the same name in two cases, both counted, "A" first
//   b.cpp          five bytes, "12345", without a line end
//   empty.cpp      an empty file
//   mit blank.cpp  a blank in the name
//   noend.txt      two lines, the last without a line end
//   ab             a two-byte name: never counted
//   _x.cpp         sorts after the letters
//   link.cpp       a link to b.cpp: counted with b.cpp's bytes
//   broken.cpp     a link to nowhere; fifo.cpp a FIFO; dir.cpp a folder: none counted
//   dirlink        a link to sub: never entered
//   .git/d.cpp     in a hidden folder: never counted
//   Leer/          an empty folder
//   sub/c.cpp      one line;  sub/deep/e.cpp one line
class AwkwardTree {
 public:
  AwkwardTree() {
    tree_.File(".hidden.cpp", "hidden\n");
    tree_.File("A.cpp", "upper\n");
    tree_.File("a.CPP", "lower\n");
    tree_.File("b.cpp", "12345");
    tree_.File("empty.cpp");
    tree_.File("mit blank.cpp", "a b\n");
    tree_.File("noend.txt", "one\ntwo");
    tree_.File("ab", "x\n");
    tree_.File("_x.cpp", "_\n");
    tree_.File(".git/d.cpp", "git\n");
    tree_.File("sub/c.cpp", "c\n");
    tree_.File("sub/deep/e.cpp", "e\n");
    tree_.Dir("Leer");
    tree_.Dir("dir.cpp");
    if (symlink("b.cpp", tree_.Path("link.cpp").c_str()) != 0 ||
        symlink("nowhere", tree_.Path("broken.cpp").c_str()) != 0 ||
        symlink("sub", tree_.Path("dirlink").c_str()) != 0 ||
        mkfifo(tree_.Path("fifo.cpp").c_str(), 0600) != 0) {
      throw std::runtime_error("cannot build the awkward tree");
    }
  }

  // The root, without a trailing "/".
  const std::string& Root() const { return tree_.Root(); }
  // The full path of `relative` below the root.
  std::string Path(std::string_view relative) const { return tree_.Path(relative); }

 private:
  TempTree tree_;
};

// The one awkward tree of a test program, built on first use and removed when it ends. Tests
// only read it.
inline const AwkwardTree& SharedAwkwardTree() {
  static const AwkwardTree tree;
  return tree;
}

}  // namespace tallisk::testing

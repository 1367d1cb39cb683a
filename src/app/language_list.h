#pragma once

#include <string>

namespace tallisk {

// The text of "tallisk-count --list-languages": a header, then one line per language, by name
// (A to Z in any case), its columns separated by tabs: the name, its extensions (".c .h"), its
// whole file names and the programs its shebangs name, each list separated by blanks and "-"
// for an empty one. A language's variants are in its line.
std::string LanguageListText();

}  // namespace tallisk

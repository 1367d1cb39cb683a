#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/model/count_options.h"
#include "core/syntax/language.h"

namespace tallisk {

// The items of a comma list ("c,h,cpp"), each as written; an empty item stays an empty item.
std::vector<std::string> CommaItems(std::string_view list);

// The language of the table whose name (as reports show it) or id is `name`, A to Z in any
// case, e.g. "c++" for C++; nullptr when there is none.
const Language* LanguageNamed(std::string_view name);

// `pattern` of --exclude or --exclude-dir as the walk reads it: a leading "./" (or several)
// stands for the walked directory, so "./build" is the path "/build" below it, not a name.
std::string ExcludeBelowWalkedDirectory(std::string pattern);

// What chooses the files besides their types: by name, their extension (the text after the
// last ".", any case) in `include` when that is not empty, and not in `exclude`; as they are
// read, their language in `languages` when that is not empty, `forced` by extension or else
// found as always.
struct FileFilters {
  std::vector<std::string> include, exclude;  // lower case, without the dot
  std::vector<const Language*> languages;
  struct Forced {
    std::string extension;  // lower case, without the dot
    const Language* language;
  };
  std::vector<Forced> forced;  // the last one for an extension holds

  // Sets options.admitsName (the extensions), options.count.onlyLanguages with
  // options.count.syntax (the languages) and options.count.languageOf (the forced ones).
  void ApplyTo(RunOptions& options) const;
};

// Whether a file of a list (--files-from) is counted with `options`, as a walk from the current
// directory would take it: with `byType`, a type matches its name; options.admitsName takes
// it; and no exclude matches it or a folder on its way, a pattern with "/" matched against the
// path as listed (a leading "./" or "/" left out).
bool ListedFileAdmitted(const RunOptions& options, bool byType, std::string_view path);

}  // namespace tallisk

/*
 * Decides by name, and later by path, whether a walk takes an entry. The constructor splits the
 * excludes by whether they hold a "/": those without can be tested on the name alone, while the
 * others wait until the caller knows if the entry is a folder. Both checks stop at the first match
 * and flag only that exclude, so a later one that would match too stays unflagged for that entry.
 */
#include "core/walk/entry_rules.h"

#include "platform/mask_match.h"

namespace tallisk {
namespace {

// The folders where version control keeps its own records: never walked.
bool IsVersionControlFolder(std::string_view name) {
  return name == ".git" || name == ".hg" || name == ".svn";
}

}  // namespace

EntryRules::EntryRules(const RunOptions& options, std::string base)
    : options_(options),
      base_(std::move(base)),
      matched_(std::make_unique<std::atomic<bool>[]>(options.excludes.size())) {
  for (std::size_t i = 0; i < options.excludes.size(); ++i) {
    // The position travels with the pattern because the split into two lists loses it, and
    // `matched_` is indexed as options.excludes is.
    const std::string& pattern = options.excludes[i];
    (pattern.find('/') == std::string::npos ? nameExcludes_ : pathExcludes_)
        .push_back(Exclude{pattern, i});
  }
}

bool EntryRules::MayBeFile(std::string_view name) const {
  return name.size() > 2 && (!options_.admitsName || options_.admitsName(name));
}

bool EntryRules::MayBeDirectory(std::string_view name) const {
  return options_.searchSubdirectories && !name.empty() &&
         (name[0] != '.' || (options_.hiddenFolders && !IsVersionControlFolder(name)));
}

bool EntryRules::Excluded(std::string_view name) const {
  for (const Exclude& exclude : nameExcludes_) {
    if (MaskMatches(exclude.pattern, name)) {
      Mark(exclude.index);
      return true;
    }
  }
  return false;
}

bool EntryRules::PathExcluded(std::string_view folderPath, std::string_view name,
                              bool folder) const {
  if (pathExcludes_.empty()) return false;
  // Path patterns are matched relative to the base: with base "/a/" and folder "/a/src/", the
  // entry "x.c" becomes "src/x.c". A folder path shorter than the base would make substr throw.
  const std::string path = std::string(folderPath.substr(base_.size())).append(name);
  for (const Exclude& exclude : pathExcludes_) {
    const std::string& pattern = exclude.pattern;
    if (pattern.ends_with('/') && !folder) continue;
    // "build/" is a name still, taking folders only.
    const bool byName = pattern.find('/') == pattern.size() - 1;
    if (byName ? MaskMatches(std::string_view(pattern).substr(0, pattern.size() - 1), name)
               : PathMaskMatches(pattern, path)) {
      Mark(exclude.index);
      return true;
    }
  }
  return false;
}

}  // namespace tallisk

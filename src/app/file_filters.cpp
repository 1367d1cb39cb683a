/*
 * Decides which files a run takes, by extension, type, exclusion and language. ApplyTo turns the
 * filters into callbacks and settings in RunOptions, while ListedFileAdmitted applies such options
 * to a path from a list, where no walk has passed through the folders.
 */
#include "app/file_filters.h"

#include <algorithm>

#include "core/syntax/language_detect.h"
#include "platform/ascii_case.h"
#include "platform/mask_match.h"

namespace tallisk {
namespace {

// The extension of the last part of `path`, lower case; empty for none.
std::string ExtensionOf(std::string_view path) {
  // Without a slash find_last_of gives npos, and adding 1 wraps to 0, so the whole path is the
  // name. ".bashrc" has the extension "bashrc"; "a." has an empty one, as has a name with no dot.
  const std::string_view name = path.substr(path.find_last_of('/') + 1);
  const std::size_t dot = name.find_last_of('.');
  return dot == std::string_view::npos ? std::string() : AsciiLowered(name.substr(dot + 1));
}

bool Holds(const std::vector<std::string>& list, const std::string& item) {
  return std::find(list.begin(), list.end(), item) != list.end();
}

}  // namespace

// "c,,h" gives "c", "" and "h"; an empty list gives one empty item, not none.
std::vector<std::string> CommaItems(std::string_view list) {
  std::vector<std::string> items;
  for (;;) {
    const std::size_t comma = list.find(',');
    items.emplace_back(list.substr(0, comma));
    if (comma == std::string_view::npos) return items;
    list.remove_prefix(comma + 1);
  }
}

const Language* LanguageNamed(std::string_view name) {
  return LanguageByName(name);
}

std::string ExcludeBelowWalkedDirectory(std::string pattern) {
  if (!pattern.starts_with("./")) return pattern;
  while (pattern.starts_with("./")) pattern.erase(0, 2);
  // The slash anchors the pattern: "././build" becomes "/build".
  return "/" + pattern;
}

bool ListedFileAdmitted(const RunOptions& options, bool byType, std::string_view path) {
  std::vector<std::string_view> parts;
  for (std::size_t at = 0; at <= path.size();) {
    const std::size_t slash = std::min(path.find('/', at), path.size());
    const std::string_view part = path.substr(at, slash - at);
    // Doubled slashes and a leading "." vanish, so "./src//a.c" gives "src" and "a.c"; a "."
    // further on stays.
    if (!part.empty() && !(part == "." && parts.empty())) parts.push_back(part);
    at = slash + 1;
  }
  if (parts.empty()) return false;
  const std::string_view name = parts.back();
  if (byType && std::none_of(options.fileTypes.begin(), options.fileTypes.end(),
                             [name](const std::string& mask) { return MaskMatches(mask, name); })) {
    return false;
  }
  if (options.admitsName && !options.admitsName(name)) return false;
  // The walk's rules of exclusion, for the file and each folder on its way.
  std::string below;
  // For "src/a.c" `below` is first "src", then "src/a.c", so a pattern that matches a folder also
  // rules out what lies in it.
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const bool folder = i + 1 < parts.size();
    if (i > 0) below += '/';
    below += parts[i];
    for (const std::string& pattern : options.excludes) {
      const std::size_t slash = pattern.find('/');
      if (slash == std::string::npos) {
        if (MaskMatches(pattern, parts[i])) return false;
        continue;
      }
      if (pattern.ends_with('/') && !folder) continue;
      // In "build/" the only slash is the last character, so "build" is matched with a folder's
      // name at any depth; "src/build/" is matched with the path.
      const bool byName = slash == pattern.size() - 1;
      if (byName ? MaskMatches(std::string_view(pattern).substr(0, slash), parts[i])
                 : PathMaskMatches(pattern, below)) {
        return false;
      }
    }
  }
  return true;
}

void FileFilters::ApplyTo(RunOptions& options) const {
  if (!languages.empty()) {
    // A file's language is found as it is read; the others are left out there.
    options.count.syntax = true;
    options.count.onlyLanguages = languages;
  }
  if (!forced.empty()) {
    // The list is copied into the callback, so the options may outlive these filters. Searching
    // from the back lets the last entry for an extension win.
    options.count.languageOf = [forced = forced](std::string_view name) -> const Language* {
      const std::string extension = ExtensionOf(name);
      const auto entry =
          std::find_if(forced.rbegin(), forced.rend(),
                       [&extension](const Forced& one) { return one.extension == extension; });
      return entry != forced.rend() ? entry->language : nullptr;
    };
  }
  if (include.empty() && exclude.empty()) return;
  options.admitsName = [include = include, exclude = exclude](std::string_view name) {
    const std::string extension = ExtensionOf(name);
    // An extension in both lists is left out, as `exclude` is still asked after `include`.
    if (!include.empty() && !Holds(include, extension)) return false;
    return !Holds(exclude, extension);
  };
}

}  // namespace tallisk

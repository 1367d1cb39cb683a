/*
 * Turns the raw option values of the command line into file filters and exclude patterns.
 * FiltersOf and ExcludesOf split each value into its comma items, normalise every item and throw
 * UsageError at the first bad one, so a caller gets a complete result or none. The option's name
 * is passed along to the helpers so that the message names the option at fault. WithComma only
 * reports positions and never throws.
 */
#include "app/filter_arguments.h"

#include "app/count_arguments.h"
#include "app/messages.h"
#include "platform/ascii_case.h"

namespace tallisk {
namespace {

// The extensions of a comma list of `option`, lower case; a leading "." or "*." is taken off.
void AddExtensions(std::vector<std::string>& extensions, const std::string& list,
                   std::string_view option) {
  for (std::string item : CommaItems(list)) {
    // The star form goes first, then one more dot, so "*.CPP", ".CPP" and "CPP" all end up as
    // "cpp". An item of only "*." or "." is left empty and is refused below.
    if (item.starts_with("*.")) item.erase(0, 2);
    if (item.starts_with(".")) item.erase(0, 1);
    if (item.empty()) {
      throw UsageError(
          Fill(Tr("%1 takes extensions separated by commas, not \"%2\""), {option, list}));
    }
    extensions.push_back(AsciiLowered(item));
  }
}

const Language* LanguageOf(const std::string& name, std::string_view option) {
  const Language* language = LanguageNamed(name);
  if (!language) throw UsageError(Fill(Tr("unknown language for %1: \"%2\""), {option, name}));
  return language;
}

}  // namespace

FileFilters FiltersOf(const std::vector<std::string>& include,
                      const std::vector<std::string>& exclude,
                      const std::vector<std::string>& languages,
                      const std::vector<std::string>& forced) {
  FileFilters filters;
  for (const std::string& list : include) AddExtensions(filters.include, list, "--include-ext");
  for (const std::string& list : exclude) AddExtensions(filters.exclude, list, "--exclude-ext");
  for (const std::string& list : languages) {
    for (const std::string& name : CommaItems(list)) {
      filters.languages.push_back(LanguageOf(name, "--languages"));
    }
  }
  for (const std::string& pair : forced) {
    const std::size_t equals = pair.find('=');
    std::vector<std::string> extension;
    // A pair without "=" or with a comma anywhere skips the split, so `extension` stays empty and
    // the size check below reports it. "inc=Pascal" gives the one extension "inc" and the name
    // "Pascal".
    if (equals != std::string::npos && pair.find(',') == std::string::npos) {
      AddExtensions(extension, pair.substr(0, equals), "--force-lang");
    }
    if (extension.size() != 1) {
      throw UsageError(
          Fill(Tr("--force-lang takes EXT=LANGUAGE (inc=Pascal), not \"%1\""), {pair}));
    }
    filters.forced.push_back({extension[0], LanguageOf(pair.substr(equals + 1), "--force-lang")});
  }
  return filters;
}

std::vector<std::string> ExcludesOf(const std::vector<std::string>& excludes,
                                    const std::vector<std::string>& folders) {
  std::vector<std::string> patterns;
  for (const std::string& pattern : excludes) {
    patterns.push_back(ExcludeBelowWalkedDirectory(pattern));
  }
  for (const std::string& list : folders) {
    for (std::string folder : CommaItems(list)) {
      while (folder.ends_with('/')) folder.pop_back();
      // Trailing slashes are gone by now: "build//" has become "build", while "/" has become empty
      // and "./" has become ".", and both are refused.
      if (folder.empty() || folder == ".") {
        throw UsageError(
            Fill(Tr("%1 takes folders separated by commas, not \"%2\""), {"--exclude-dir", list}));
      }
      patterns.push_back(ExcludeBelowWalkedDirectory(folder) + "/");  // folders only
    }
  }
  return patterns;
}

std::vector<std::size_t> WithComma(const std::vector<std::string>& values) {
  std::vector<std::size_t> found;
  // The result is in ascending order, and a value with several commas is listed once.
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (values[i].find(',') != std::string::npos) found.push_back(i);
  }
  return found;
}

}  // namespace tallisk

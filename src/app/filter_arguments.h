#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "app/file_filters.h"

namespace tallisk {

// The filters of the values of --include-ext, --exclude-ext, -l and --force-lang, each a comma
// list (--force-lang one EXT=LANGUAGE). Throws UsageError for an empty extension, an unknown
// language or a --force-lang without "=".
FileFilters FiltersOf(const std::vector<std::string>& include,
                      const std::vector<std::string>& exclude,
                      const std::vector<std::string>& languages,
                      const std::vector<std::string>& forced);

// The patterns of --exclude and of --exclude-dir (folders only), in that order, as the walk
// reads them. Throws UsageError for an empty folder.
std::vector<std::string> ExcludesOf(const std::vector<std::string>& excludes,
                                    const std::vector<std::string>& folders);

// The positions of the values that hold a ",".
std::vector<std::size_t> WithComma(const std::vector<std::string>& values);

}  // namespace tallisk

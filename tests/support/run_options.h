#pragma once

#include <string>
#include <utility>
#include <vector>

#include "core/model/count_options.h"

namespace tallisk::testing {

// The separator a run writes after each file type, spelled out rather than taken from the
// engine, so a change there shows.
inline const std::string kSep(65, '_');

// The options of a run over `directory` for `types`, everything else at its default.
inline RunOptions Options(const std::string& directory, std::vector<std::string> types) {
  RunOptions options;
  options.directory = directory;
  options.fileTypes = std::move(types);
  return options;
}

}  // namespace tallisk::testing

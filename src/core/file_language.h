#pragma once

#include <string_view>

#include "count_options.h"
#include "language.h"

namespace tallisk {

// The language a count with `options` reads the file at `path` in: CountOptions::languageOf
// where it is set, else LanguageOfFile.
inline const Language* FileLanguage(const CountOptions& options, std::string_view path) {
  return options.languageOf ? options.languageOf(path) : LanguageOfFile(path);
}

}  // namespace tallisk

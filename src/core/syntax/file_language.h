#pragma once

#include <string_view>

#include "core/model/count_options.h"
#include "core/syntax/language.h"

namespace tallisk {

// The language a count with `options` reads the file at `path` in: CountOptions::languageOf
// where it is set, else LanguageOfFile.
inline const Language* FileLanguage(const CountOptions& options, std::string_view path) {
  return options.languageOf ? options.languageOf(path) : LanguageOfFile(path);
}

}  // namespace tallisk

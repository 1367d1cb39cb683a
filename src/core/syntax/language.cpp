/*
 * Hands out the language table and finds a file's language without content.
 */
#include "core/syntax/language.h"

#include "core/syntax/language_detect.h"
#include "core/syntax/language_table.h"

namespace tallisk {

std::span<const Language> Languages() {
  return TheLanguageTable().languages;
}

const Language* LanguageOfFile(std::string_view fileName) {
  // A binary extension gives nullptr before whole names are tried.
  return DetectLanguage(fileName, {}, false).language;
}

}  // namespace tallisk

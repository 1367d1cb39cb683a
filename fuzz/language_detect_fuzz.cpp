// Finds the language of a file whose name is the input's first line and whose first block is
// the rest, as a whole file and as a part of one, and runs every content rule on the block:
// nothing may crash, read outside the bytes or hang, and a language found must be in the table.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/syntax/content_rules.h"
#include "core/syntax/language_detect.h"
#include "core/syntax/language_table.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t end = input.find('\n');
  const std::string_view name = input.substr(0, end);
  const std::string_view start =
      end == std::string_view::npos ? std::string_view() : input.substr(end + 1);
  const auto languages = tallisk::Languages();
  for (const bool whole : {true, false}) {
    const tallisk::FileLanguage found = tallisk::DetectLanguage(name, start, whole);
    if (found.language && (found.language < languages.data() ||
                           found.language >= languages.data() + languages.size())) {
      std::abort();
    }
  }
  for (const tallisk::SharedExtension& shared : tallisk::TheLanguageTable().shared) {
    (void)tallisk::PickByContent(shared.rule, start);
  }
  (void)tallisk::LanguageByName(name);
  return 0;
}

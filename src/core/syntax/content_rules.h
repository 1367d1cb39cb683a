#pragma once

#include <string_view>

#include "core/syntax/content_rule.h"

namespace tallisk {

// The id of the language, among those sharing an extension, that a file's first bytes `start`
// show it to be (README's "Code, comments and blank lines" lists each rule); "" when the rule
// finds none. Only the first 8 KiB of `start` are read (4 KiB for a header ".h"); an empty
// `start` gives the rule's default.
std::string_view PickByContent(ContentRule rule, std::string_view start);

}  // namespace tallisk

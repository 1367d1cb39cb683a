#pragma once

#include <string_view>

#include "core/syntax/content_rule.h"

namespace tallisk {

// For a rule that confirms the one language of an extension other files use too: that
// language's id where the file's first bytes `t` show a mark of it, "" where they show none.
// "" for a rule that picks among several languages.
std::string_view ConfirmLanguage(ContentRule rule, std::string_view t);

}  // namespace tallisk

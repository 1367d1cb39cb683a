#pragma once

#include <string>
#include <string_view>

#include "core/syntax/language.h"

namespace tallisk {

// The kind of each line of `text`, one letter a line: 'c' code, 'm' comment, 'b' blank. The
// lines are git's: each ends at LF, and a last one without LF counts too. With a `language`
// the syntax judge sorts them, as --syntax counts them; past a Ctrl-Z that ended the file
// there, the lines are code. Without one, a line with nothing above code 32 is blank and any
// other is code.
std::string LineKindList(std::string_view text, const Language* language);

}  // namespace tallisk

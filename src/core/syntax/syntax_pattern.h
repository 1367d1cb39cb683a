#pragma once

// Which bytes the block scan marks for the syntax judge.

#include <cstddef>
#include <string_view>

#include "core/scan/line_masks.h"
#include "core/syntax/language.h"

namespace tallisk {

// Adds `c` to the first `count` of `bytes` (up to 16) unless it is 0 or there already.
void AddPatternByte(char c, char* bytes, std::size_t& count);

// Adds the bytes where `language`'s comments and literals may begin (`code`) and where they may
// end, escape or nest (`inner`). Returns whether it has blocks that open at a line's start,
// which the scan cannot mark.
bool AddSyntaxBytes(const Language& language, MaskPattern& pattern);

// The table's first language of that name; nullptr for none.
const Language* NamedLanguage(std::string_view name);

}  // namespace tallisk

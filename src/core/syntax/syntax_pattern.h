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
// end, escape or nest (`inner`), and those of its embedded languages with "<" (in both) and ">"
// (in code) for their tags. Returns whether any of them has blocks that open at a line's start,
// which the scan cannot mark. The table's generator finds the same bytes.
bool AddSyntaxBytes(const Language& language, MaskPattern& pattern);

// Whether `language` or one of its embedded languages has blocks that open at a line's start.
bool HasLineStartBlocks(const Language& language);

// The table's language of that id; nullptr for none.
const Language* LanguageWithId(std::string_view id);

}  // namespace tallisk

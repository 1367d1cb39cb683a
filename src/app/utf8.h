#pragma once

#include <string_view>

namespace tallisk {

// Whether `bytes` is well-formed UTF-8 as RFC 3629 defines it: no overlong forms, no encoded
// surrogates (U+D800 to U+DFFF), nothing above U+10FFFF, no cut-off sequence.
bool IsValidUtf8(std::string_view bytes);

}  // namespace tallisk

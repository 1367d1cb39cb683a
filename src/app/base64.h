#pragma once

#include <string>
#include <string_view>

namespace tallisk {

// `bytes` in Base64 with the standard alphabet and "=" padding (RFC 4648, section 4), no
// line breaks.
std::string Base64(std::string_view bytes);

}  // namespace tallisk

#pragma once

#include <string>

namespace tallisk {

// The text of the default error box for `message`: a "." is appended when the last byte's
// code is above that of "." (so a message ending in ".", "!" or ")" stays as it is).
std::string ErrorBoxText(std::string message);

}  // namespace tallisk

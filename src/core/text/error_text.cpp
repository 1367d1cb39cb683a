/*
 * Closes error messages with a full stop where needed.
 */
#include "core/text/error_text.h"

namespace tallisk {

std::string ErrorBoxText(std::string message) {
  // Compared unsigned, so a final byte above 127, as in UTF-8 text, gets the stop.
  if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') message.push_back('.');
  return message;
}

}  // namespace tallisk

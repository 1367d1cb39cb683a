#pragma once

#include <string>

#include "platform/io_error.h"

namespace tallisk {

// The message of `error` in the locale's language, without its path: the text of its code
// ("File not found" for 2, "I/O error 7" for a code outside the table); the German catalog
// gives the window's wording of IoError::IoErrorMessage. A message of the engine's own
// (IoError::text()) is worded in the locale's language too; one in words of another program's
// (IoError::Described: what git said) keeps them.
std::string ErrorMessage(const IoError& error);

// The reason for the errno value `err` in the locale's language; the German catalog gives the
// window's wording of SystemReason, and an errno outside that table the C library's own text.
std::string ReasonMessage(int err);

}  // namespace tallisk

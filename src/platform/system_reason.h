#pragma once

#include <string>

namespace tallisk {

// The reason for the error number `err` as the program shows it: a German text for the common
// numbers (EACCES "Zugriff verweigert", ENOSPC "Kein Speicherplatz mehr auf dem Gerät", ...),
// the system's own text for the rest. No full stop at the end.
std::string SystemReason(int err);

}  // namespace tallisk

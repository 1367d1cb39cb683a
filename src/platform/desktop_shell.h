#pragma once

#include <string>

#include "platform/shell.h"

namespace tallisk {

// The Linux desktop as the shell. A target naming a program on PATH is started detached with
// the parameter text as its one argument (none when the text is empty), passed as it is: no
// shell, no splitting, quoting or escaping. "notepad", when no such program exists, opens
// the parameter text as a local file in the desktop's default application. Any other target
// goes to the desktop: a text with a scheme ("https://...", "MailTo:...") as a URL, else as a
// local file that must exist. Answers 42 when the start or hand-over succeeded, 2 when the
// target was not found, 31 when nothing would open it; never throws, never waits, never shows
// a message.
class DesktopShell final : public Shell {
 public:
  int Open(const std::string& target, const std::string& parameters) noexcept override;
};

}  // namespace tallisk

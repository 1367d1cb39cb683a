#pragma once

#include <functional>

class QWidget;

namespace tallisk {

class Dialogs;

// Runs `handler`; an exception leaving it is shown in the default error box (its message with
// the closing "." rule) over `parent` instead of travelling on. Returns false when it did.
bool RunGuarded(Dialogs& dialogs, QWidget* parent, const std::function<void()>& handler) noexcept;

}  // namespace tallisk

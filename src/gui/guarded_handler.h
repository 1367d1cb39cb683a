#pragma once

#include <functional>
#include <optional>
#include <string>

class QWidget;

namespace tallisk {

class Dialogs;

// Runs `handler` and returns the message of an exception leaving it ("Unbekannter Fehler" for
// one without a message), or nothing when it ran through.
std::optional<std::string> CatchError(const std::function<void()>& handler) noexcept;

// Shows `message` in the default error box over `parent`, with the closing "." rule.
void ShowErrorBox(Dialogs& dialogs, QWidget* parent, const std::string& message) noexcept;

// Runs `handler`; an exception leaving it is shown in the default error box (its message with
// the closing "." rule) over `parent` instead of travelling on. Returns false when it did.
bool RunGuarded(Dialogs& dialogs, QWidget* parent, const std::function<void()>& handler) noexcept;

}  // namespace tallisk

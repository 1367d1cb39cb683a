#include "guarded_handler.h"

#include <exception>

#include "core/text/error_text.h"
#include "dialogs.h"
#include "local_text.h"

namespace tallisk {

std::optional<std::string> CatchError(const std::function<void()>& handler) noexcept {
  try {
    try {
      handler();
      return std::nullopt;
    } catch (const std::exception& error) {
      return std::string(error.what());
    } catch (...) {
      return std::string("Unbekannter Fehler");
    }
  } catch (...) {
    // Out of memory while keeping the message: the error still ended the handler.
    return std::string();
  }
}

void ShowErrorBox(Dialogs& dialogs, QWidget* parent, const std::string& message) noexcept {
  try {
    dialogs.ShowError(parent, ToQt(ErrorBoxText(message)));
  } catch (...) {
    // The box itself failed (out of memory); there is nothing left to show it with.
  }
}

bool RunGuarded(Dialogs& dialogs, QWidget* parent, const std::function<void()>& handler) noexcept {
  const std::optional<std::string> error = CatchError(handler);
  if (error) ShowErrorBox(dialogs, parent, *error);
  return !error;
}

}  // namespace tallisk

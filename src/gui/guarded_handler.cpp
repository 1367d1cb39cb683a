#include "guarded_handler.h"

#include <exception>
#include <string>

#include "core/error_text.h"
#include "dialogs.h"
#include "local_text.h"

namespace tallisk {

namespace {

void ShowErrorBox(Dialogs& dialogs, QWidget* parent, const std::string& message) noexcept {
  try {
    dialogs.ShowError(parent, ToQt(ErrorBoxText(message)));
  } catch (...) {
    // The box itself failed (out of memory); there is nothing left to show it with.
  }
}

}  // namespace

bool RunGuarded(Dialogs& dialogs, QWidget* parent, const std::function<void()>& handler) noexcept {
  try {
    handler();
    return true;
  } catch (const std::exception& error) {
    ShowErrorBox(dialogs, parent, error.what());
  } catch (...) {
    ShowErrorBox(dialogs, parent, "Unbekannter Fehler");
  }
  return false;
}

}  // namespace tallisk

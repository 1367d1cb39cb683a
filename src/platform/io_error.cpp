/*
 * Turns errno values and table codes into exceptions that carry a code, a message and, where
 * known, the errno itself. MappedCode() is the one place where errno values meet the table, so
 * FromErrno(), Described() and CodeFromErrno() agree on the code.
 */
#include "io_error.h"

#include <cerrno>

namespace tallisk {

IoError::IoError(int code) : std::runtime_error(IoErrorMessage(code)), code_(code) {}

IoError::IoError(int code, const std::string& message) : std::runtime_error(message), code_(code) {}

IoError IoError::FromErrno(int err) {
  // The lambda picks the constructor: a mapped errno takes the table's text, an unmapped one a
  // text made here, since its bare number could pick another error's text.
  IoError error = [err] {
    if (const std::optional<int> code = MappedCode(err)) return IoError(*code);
    return IoError(err, "E/A-Fehler " + std::to_string(err));
  }();
  error.errno_ = err;
  return error;
}

IoError IoError::Described(int err, const std::string& message, Text text, long number) {
  IoError error(CodeFromErrno(err), message);
  error.errno_ = err;
  error.text_ = text;
  error.textNumber_ = number;
  return error;
}

std::string IoError::IoErrorMessage(int code) {
  switch (code) {
    case 2:
      return "Datei nicht gefunden";
    case 3:
      return "Ungültiger Dateiname";
    case 4:
      return "Zu viele geöffnete Dateien";
    case 5:
      return "Dateizugriff verweigert";
    case 100:
      return "Versuch hinter dem Dateiende zu lesen";
    case 101:
      return "Zu wenig Speicherplatz";
    case 106:
      return "Ungültige numerische Eingabe";
    default:
      return "E/A-Fehler " + std::to_string(code);
  }
}

// The number alone is ambiguous: 5 may be a mapped EACCES or an unmapped EIO. systemError() tells
// them apart.
int IoError::CodeFromErrno(int err) noexcept {
  return MappedCode(err).value_or(err);
}

std::optional<int> IoError::MappedCode(int err) noexcept {
  switch (err) {
    case ENOENT:
      return 2;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
    case EINVAL:
      return 3;
    case EMFILE:
    case ENFILE:
      return 4;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
      return 5;
    case ENOSPC:
    case EDQUOT:
      return 101;
    default:
      return std::nullopt;
  }
}

}  // namespace tallisk

/*
 * Turns an errno value into message text with one switch: the listed numbers give fixed German
 * strings, the others go to strerror_r. No state is kept, and the caller gets a string of its own
 * that later errors do not change.
 */
#include "system_reason.h"

#include <cerrno>
#include <cstring>

namespace tallisk {

std::string SystemReason(int err) {
  switch (err) {
    case EACCES:
      return "Zugriff verweigert";
    case EPERM:
      return "Vorgang nicht erlaubt";
    case ENOENT:
      return "Datei oder Verzeichnis nicht gefunden";
    case ENOTDIR:
      return "Ist kein Verzeichnis";
    case EISDIR:
      return "Ist ein Verzeichnis";
    case EROFS:
      return "Dateisystem ist nur lesbar";
    case ENOSPC:
      return "Kein Speicherplatz mehr auf dem Gerät";
    case EDQUOT:
      return "Speicherplatzkontingent überschritten";
    case EEXIST:
      return "Datei existiert bereits";
    case ENAMETOOLONG:
      return "Dateiname zu lang";
    case ELOOP:
      return "Zu viele Ebenen symbolischer Verknüpfungen";
    case EMFILE:
      return "Zu viele geöffnete Dateien";
    case ENFILE:
      return "Zu viele geöffnete Dateien im System";
    case EIO:
      return "Ein-/Ausgabefehler";
    case EBUSY:
      return "Gerät oder Ressource belegt";
    case ETXTBSY:
      return "Programmdatei wird verwendet";
    case EFBIG:
      return "Datei zu groß";
    case ENOMEM:
      return "Nicht genügend Hauptspeicher verfügbar";
    case EINVAL:
      return "Ungültiges Argument";
    case EXDEV:
      return "Ungültige Verknüpfung über Gerätegrenzen hinweg";
    case ENODEV:
      return "Gerät nicht gefunden";
    case ENXIO:
      return "Gerät oder Adresse nicht gefunden";
    case ESTALE:
      return "Veraltete Dateizugriffsnummer";
    // On Linux EWOULDBLOCK is the same number as EAGAIN, so it lands here as well; a case of its
    // own would be a duplicate label and not compile.
    case EAGAIN:
      return "Ressource vorübergehend nicht verfügbar";
    case EINTR:
      return "Unterbrochener Systemaufruf";
    case EBADF:
      return "Ungültiger Dateideskriptor";
    case ENOTEMPTY:
      return "Verzeichnis nicht leer";
    case EPIPE:
      return "Datenübergabe unterbrochen (broken pipe)";
    default: {
      // The text may lie in this local array, so it has to be copied before the function returns.
      // The conversion to std::string in the return statement does that.
      char buffer[256];
      // The GNU strerror_r: returns the text, which need not be in `buffer`.
      return strerror_r(err, buffer, sizeof buffer);
    }
  }
}

}  // namespace tallisk

/*
 * Sets two independent locales; call it after constructing QApplication, which resets the C one.
 */
#include "german_formats.h"

#include <QLocale>
#include <clocale>

namespace tallisk {

void UseGermanFormats() {
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  std::setlocale(LC_NUMERIC, "C");
}

}  // namespace tallisk

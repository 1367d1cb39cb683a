/*
 * Shortens a path by measuring ever longer tails of it, starting from the bare file name.
 */
#include "path_elision.h"

#include <QFontMetrics>

namespace tallisk {

QString ElidePath(const QString& path, const QFontMetrics& metrics, int width) {
  if (metrics.horizontalAdvance(path) <= width) return path;
  const QString ellipsis(QChar(0x2026));
  qsizetype cut = path.lastIndexOf(QLatin1Char('/'));
  // No "/" or only a leading one leaves no folder to drop. Past this line cut is above 0, so cut -
  // 1 below never turns into -1, which lastIndexOf takes as the last character.
  if (cut <= 0) return metrics.elidedText(path, Qt::ElideRight, width);
  const QString name = ellipsis + path.mid(cut);
  if (metrics.horizontalAdvance(name) > width) {
    return metrics.elidedText(name, Qt::ElideRight, width);
  }
  // Take in one more folder while it still fits.
  for (qsizetype before = path.lastIndexOf(QLatin1Char('/'), cut - 1); before > 0;
       before = path.lastIndexOf(QLatin1Char('/'), cut - 1)) {
    if (metrics.horizontalAdvance(ellipsis + path.mid(before)) > width) break;
    cut = before;
  }
  return ellipsis + path.mid(cut);
}

}  // namespace tallisk

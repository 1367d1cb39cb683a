#pragma once

#include <QString>

class QFontMetrics;

namespace tallisk {

// `path` as it fits into `width` pixels of `metrics`: whole when it fits, else cut on the left
// at a "/" behind "…" ("…/linux/a.out.h"), keeping as many of the last folders as fit. The file
// name is never cut from the left; when not even "…/" and the name fit, the name keeps its
// beginning and loses its end ("…/ein_langer_Na…").
QString ElidePath(const QString& path, const QFontMetrics& metrics, int width);

}  // namespace tallisk

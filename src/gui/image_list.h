#pragma once

#include <QIcon>

class QStyle;

namespace tallisk {

// The picture numbered `number` in the window definition's image list imlImages: the desktop
// theme's icon, or `style`'s standard one where the theme has none; entries that share a
// number share the picture, and an unknown number gives no picture.
QIcon Picture(const QStyle* style, int number);

}  // namespace tallisk

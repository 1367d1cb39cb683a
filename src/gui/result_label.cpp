/*
 * Draws a label's text in the largest pixel size that fits its width. ShownFont works this out
 * afresh from the current text, font and width, and the size hints and the painting both use it,
 * so layout and drawing agree.
 */
#include "result_label.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QPainter>
#include <QStyle>
#include <algorithm>

namespace tallisk {

QFont ResultLabel::ShownFont() const {
  QFont shown = font();
  const int room = contentsRect().width();
  // A label without width has nothing to fit into and keeps its own font.
  if (room <= 0 || QFontMetrics(shown).horizontalAdvance(text()) <= room) return shown;
  // Text widths do not scale exactly with the font's size: step down until it fits.
  for (int pixels = QFontInfo(shown).pixelSize() - 1; pixels > 1; --pixels) {
    shown.setPixelSize(pixels);
    if (QFontMetrics(shown).horizontalAdvance(text()) <= room) break;
  }
  return shown;
}

QSize ResultLabel::sizeHint() const {
  const QSize natural = QLabel::sizeHint();
  const QFont shown = ShownFont();
  if (shown == font()) return natural;
  // Margins and frame, added back around the narrower text.
  const int frame = width() - contentsRect().width();
  return {QFontMetrics(shown).horizontalAdvance(text()) + frame, natural.height()};
}

QSize ResultLabel::minimumSizeHint() const {
  return sizeHint();
}

void ResultLabel::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  painter.setFont(ShownFont());
  style()->drawItemText(&painter, contentsRect(), static_cast<int>(alignment()), palette(),
                        isEnabled(), text(), foregroundRole());
}

}  // namespace tallisk

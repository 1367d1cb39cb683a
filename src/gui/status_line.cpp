/*
 * Draws a label's text cut to the current width while text() stays whole. ShownText works out the
 * cut afresh on each paint, so a resize needs no stored state.
 */
#include "status_line.h"

#include "path_elision.h"

#include <QPainter>
#include <QStyle>

namespace tallisk {

StatusLine::StatusLine(QWidget* parent) : QLabel(parent) {
  setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

void StatusLine::SetPathText(const QString& text, qsizetype pathLength) {
  pathText_ = text;
  pathLength_ = pathLength;
  setText(text);
}

QString StatusLine::ShownText() const {
  const QString& whole = text();
  const int width = contentsRect().width();
  const QFontMetrics metrics = fontMetrics();
  // Comparing with pathText_ keeps an old path length from being applied after a plain setText.
  if (pathLength_ > 0 && whole == pathText_ && metrics.horizontalAdvance(whole) > width) {
    const QString rest = whole.mid(pathLength_);
    const int room = width - metrics.horizontalAdvance(rest);
    // If what follows the path leaves too little room for a shortened path, the whole text is cut
    // at its end instead.
    if (room > metrics.horizontalAdvance(QStringLiteral("…/…"))) {
      return ElidePath(whole.left(pathLength_), metrics, room) + rest;
    }
  }
  return metrics.elidedText(whole, Qt::ElideRight, width);
}

QSize StatusLine::minimumSizeHint() const {
  return {0, QLabel::minimumSizeHint().height()};
}

QSize StatusLine::sizeHint() const {
  // The width of 0 asks for no room; the height still follows the font.
  return {0, QLabel::sizeHint().height()};
}

void StatusLine::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  style()->drawItemText(&painter, contentsRect(), static_cast<int>(alignment()), palette(),
                        isEnabled(), ShownText(), foregroundRole());
}

}  // namespace tallisk

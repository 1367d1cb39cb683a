/*
 * Paints the label's text cut to the present width. The cut is made anew at each painting and
 * text() is left alone, so a wider window shows more of it again.
 */
#include "status_line.h"

#include <QPainter>
#include <QStyle>

namespace tallisk {

StatusLine::StatusLine(QWidget* parent) : QLabel(parent) {
  // Ignored lets the layout set the width regardless of the hint.
  setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

QString StatusLine::ShownText() const {
  return fontMetrics().elidedText(text(), Qt::ElideRight, contentsRect().width());
}

QSize StatusLine::minimumSizeHint() const {
  return {0, QLabel::minimumSizeHint().height()};
}

QSize StatusLine::sizeHint() const {
  return {0, QLabel::sizeHint().height()};
}

void StatusLine::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  style()->drawItemText(&painter, contentsRect(), static_cast<int>(alignment()), palette(),
                        isEnabled(), ShownText(), foregroundRole());
}

}  // namespace tallisk

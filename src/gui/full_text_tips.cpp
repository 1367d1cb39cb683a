#include "full_text_tips.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHelpEvent>
#include <QStyle>
#include <QToolTip>

#include "path_elision.h"

namespace tallisk {

namespace {

// The room the style leaves for the text of `item`, less the margins it draws the text with.
int TextRoom(const QStyleOptionViewItem& item, const QWidget* view) {
  const QStyle* style = view != nullptr ? view->style() : QApplication::style();
  const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, &item, view) + 1;
  return style->subElementRect(QStyle::SE_ItemViewItemText, &item, view)
      .adjusted(margin, 0, -margin, 0)
      .width();
}

}  // namespace

FullTextTips::FullTextTips(QAbstractItemView* view, int pathColumn, Width width)
    : QStyledItemDelegate(view), pathColumn_(pathColumn), width_(width) {}

void FullTextTips::paint(QPainter* painter, const QStyleOptionViewItem& option,
                         const QModelIndex& index) const {
  QStyleOptionViewItem item = option;
  initStyleOption(&item, index);
  if (index.column() == pathColumn_) {
    item.text = ElidePath(item.text, item.fontMetrics, TextRoom(item, option.widget));
  }
  const QStyle* style = option.widget != nullptr ? option.widget->style() : QApplication::style();
  style->drawControl(QStyle::CE_ItemViewItem, &item, painter, option.widget);
}

QSize FullTextTips::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  const QSize size = QStyledItemDelegate::sizeHint(option, index);
  // A list in one column widens an item narrower than the view to the view's width; asking
  // for no width makes every item exactly that wide, so the list never scrolls sideways.
  return width_ == Width::kView ? QSize(0, size.height()) : size;
}

bool FullTextTips::helpEvent(QHelpEvent* event, QAbstractItemView* view,
                             const QStyleOptionViewItem& option, const QModelIndex& index) {
  if (event->type() != QEvent::ToolTip || view == nullptr || !index.isValid()) {
    return QStyledItemDelegate::helpEvent(event, view, option, index);
  }
  QStyleOptionViewItem item = option;
  initStyleOption(&item, index);
  if (item.fontMetrics.horizontalAdvance(item.text) > TextRoom(item, view)) {
    QToolTip::showText(event->globalPos(), item.text, view->viewport(), option.rect);
  } else {
    QToolTip::hideText();
  }
  return true;
}

}  // namespace tallisk

#include "full_text_tips.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QStyle>
#include <QToolTip>

namespace tallisk {

bool FullTextTips::helpEvent(QHelpEvent* event, QAbstractItemView* view,
                             const QStyleOptionViewItem& option, const QModelIndex& index) {
  if (event->type() != QEvent::ToolTip || view == nullptr || !index.isValid()) {
    return QStyledItemDelegate::helpEvent(event, view, option, index);
  }
  QStyleOptionViewItem item = option;
  initStyleOption(&item, index);
  // The room the style leaves for the text, less the margins it draws the text with.
  const QStyle* style = view->style();
  const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, &item, view) + 1;
  const QRect room = style->subElementRect(QStyle::SE_ItemViewItemText, &item, view)
                         .adjusted(margin, 0, -margin, 0);
  if (item.fontMetrics.horizontalAdvance(item.text) > room.width()) {
    QToolTip::showText(event->globalPos(), item.text, view->viewport(), option.rect);
  } else {
    QToolTip::hideText();
  }
  return true;
}

}  // namespace tallisk

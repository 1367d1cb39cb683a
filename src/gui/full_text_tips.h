#pragma once

#include <QStyledItemDelegate>

namespace tallisk {

// Draws items as usual; a tooltip asked for over an item whose text the view had to cut
// (elide) shows the whole text, and over an item shown whole shows nothing.
class FullTextTips final : public QStyledItemDelegate {
  Q_OBJECT

 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                 const QModelIndex& index) override;
};

}  // namespace tallisk

#pragma once

#include <QStyledItemDelegate>

class QAbstractItemView;

namespace tallisk {

// Draws the items of a result view; a tooltip asked for over an item whose text the view had to
// cut (elide) shows the whole text, and over an item shown whole shows nothing.
class FullTextTips final : public QStyledItemDelegate {
  Q_OBJECT

 public:
  enum class Width {
    kText,  // an item is as wide as its text
    kView,  // an item is as wide as the view, and a longer text is cut at its end
  };

  // `pathColumn` holds paths, cut on the left so that the file name stays (-1 for none).
  explicit FullTextTips(QAbstractItemView* view, int pathColumn = -1, Width width = Width::kText);

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                 const QModelIndex& index) override;

 private:
  int pathColumn_;
  Width width_;
};

}  // namespace tallisk

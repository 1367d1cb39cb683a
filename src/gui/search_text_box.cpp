#include "search_text_box.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>

namespace tallisk {

void SearchTextBox::showPopup() {
  const int shown = findText(currentText(), Qt::MatchExactly | Qt::MatchCaseSensitive);
  QComboBox::showPopup();
  QAbstractItemView* list = view();
  if (shown < 0) {
    list->selectionModel()->clear();
    return;
  }
  const QModelIndex entry = model()->index(shown, modelColumn(), rootModelIndex());
  list->selectionModel()->setCurrentIndex(entry, QItemSelectionModel::ClearAndSelect);
  list->scrollTo(entry);
}

}  // namespace tallisk

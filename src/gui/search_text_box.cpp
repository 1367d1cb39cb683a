#include "search_text_box.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QItemSelectionModel>

#include "search_box_accessible.h"

namespace tallisk {

SearchTextBox::SearchTextBox(QWidget* parent) : QComboBox(parent) {
  SearchBoxAccessible::Install();
  setEditable(true);
  setInsertPolicy(QComboBox::NoInsert);
  // Qt's default completer fills in the rest of an entry as the user types, and Enter then
  // takes it; matched without regard to case, Enter would even swap "Class" for "class".
  QCompleter* suggestions = completer();
  suggestions->setCompletionMode(QCompleter::PopupCompletion);
  suggestions->setCaseSensitivity(Qt::CaseSensitive);
}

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

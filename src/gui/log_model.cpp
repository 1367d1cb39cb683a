/*
 * Serves log entries to views while additions pile up unannounced. Add only stores; shown_ stays
 * behind the stored count until ShowAdded announces the backlog as one insertion.
 */
#include "log_model.h"

#include "local_text.h"
#include "visible_text.h"

namespace tallisk {

int LogModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(shown_);
}

QVariant LogModel::data(const QModelIndex& index, int role) const {
  if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rowCount()) return {};
  return VisibleText(ToQt(entries_[static_cast<std::size_t>(index.row())]));
}

void LogModel::Clear() {
  beginResetModel();
  entries_.clear();
  shown_ = 0;
  endResetModel();
}

void LogModel::ShowAdded() {
  if (shown_ == entries_.size()) return;
  // Both row numbers are inclusive: with 3 shown and 5 stored, rows 3 to 4 are inserted.
  beginInsertRows(QModelIndex(), static_cast<int>(shown_), static_cast<int>(entries_.size()) - 1);
  shown_ = entries_.size();
  endInsertRows();
}

}  // namespace tallisk

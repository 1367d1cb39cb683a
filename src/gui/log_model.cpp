#include "log_model.h"

#include "local_text.h"

namespace tallisk {

int LogModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(entries_.size());
}

QVariant LogModel::data(const QModelIndex& index, int role) const {
  if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rowCount()) return {};
  return ToQt(entries_[static_cast<std::size_t>(index.row())]);
}

void LogModel::Clear() {
  beginResetModel();
  entries_.clear();
  endResetModel();
}

void LogModel::Append(PackedTexts& entries) {
  if (entries.empty()) return;
  const int first = rowCount();
  beginInsertRows(QModelIndex(), first, first + static_cast<int>(entries.size()) - 1);
  entries_.append(entries);
  endInsertRows();
  entries.clear();
}

}  // namespace tallisk

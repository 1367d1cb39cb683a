#include "result_model.h"

#include <iterator>

#include "local_text.h"

namespace tallisk {

namespace {

const std::string& Cell(const ResultRow& row, int column) {
  switch (column) {
    case 0:
      return row.path;
    case 1:
      return row.lines;
    case 2:
      return row.size;
    case 3:
      return row.chars;
    default:
      return row.hits;
  }
}

}  // namespace

int ResultModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(rows_.size()) + 1;
}

int ResultModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kColumns;
}

QVariant ResultModel::data(const QModelIndex& index, int role) const {
  if (role != Qt::DisplayRole || !index.isValid()) return {};
  const auto row = static_cast<std::size_t>(index.row());
  if (row >= rows_.size()) return QString();
  return ToQt(Cell(rows_[row], index.column()));
}

QVariant ResultModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 ||
      section >= kColumns) {
    return {};
  }
  return header_[static_cast<std::size_t>(section)];
}

void ResultModel::SetHeader(const std::array<QString, kColumns>& captions) {
  header_ = captions;
  emit headerDataChanged(Qt::Horizontal, 0, kColumns - 1);
}

void ResultModel::Clear() {
  beginResetModel();
  rows_.clear();
  endResetModel();
}

void ResultModel::Append(std::vector<ResultRow>& rows) {
  if (rows.empty()) return;
  // The new rows go before the empty last row, which stays last.
  const int first = static_cast<int>(rows_.size());
  beginInsertRows(QModelIndex(), first, first + static_cast<int>(rows.size()) - 1);
  rows_.insert(rows_.end(), std::make_move_iterator(rows.begin()),
               std::make_move_iterator(rows.end()));
  endInsertRows();
  rows.clear();
}

ResultRow ResultModel::Row(int row) const {
  if (row < 0 || static_cast<std::size_t>(row) >= rows_.size()) return {};
  return rows_[static_cast<std::size_t>(row)];
}

}  // namespace tallisk

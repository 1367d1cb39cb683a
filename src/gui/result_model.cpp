#include "result_model.h"

#include <algorithm>
#include <iterator>
#include <numeric>

#include "local_text.h"
#include "platform/name_order.h"
#include "result_order.h"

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
  if (!index.isValid()) return {};
  if (role == Qt::TextAlignmentRole) {
    return QVariant::fromValue((index.column() == 0 ? Qt::AlignLeft : Qt::AlignRight) |
                               Qt::AlignVCenter);
  }
  if (role != Qt::DisplayRole) return {};
  if (static_cast<std::size_t>(index.row()) >= rows_.size()) return QString();
  return ToQt(Cell(rows_[Source(index.row())], index.column()));
}

QVariant ResultModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 ||
      section >= kColumns) {
    return {};
  }
  return header_[static_cast<std::size_t>(section)];
}

void ResultModel::sort(int column, Qt::SortOrder order) {
  if (column >= kColumns) return;
  emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
  const QModelIndexList shown = persistentIndexList();
  std::vector<std::size_t> sources;
  for (const QModelIndex& index : shown) sources.push_back(Source(index.row()));

  order_.clear();
  if (column >= 0) {
    order_.resize(rows_.size());
    std::iota(order_.begin(), order_.end(), std::size_t{0});
    const bool ascending = order == Qt::AscendingOrder;
    if (column == 0) {
      std::stable_sort(order_.begin(), order_.end(), [&](std::size_t a, std::size_t b) {
        return ascending ? NameLess(rows_[a].path, rows_[b].path)
                         : NameLess(rows_[b].path, rows_[a].path);
      });
    } else {
      std::vector<double> values;
      values.reserve(rows_.size());
      for (const ResultRow& row : rows_) values.push_back(CellValue(Cell(row, column)));
      std::stable_sort(order_.begin(), order_.end(), [&](std::size_t a, std::size_t b) {
        return ascending ? values[a] < values[b] : values[b] < values[a];
      });
    }
  }

  // Selection and current row follow their rows to where they are shown now.
  std::vector<int> shownAt(rows_.size());
  for (int row = 0; row < static_cast<int>(rows_.size()); ++row) shownAt[Source(row)] = row;
  QModelIndexList moved;
  for (qsizetype i = 0; i < shown.size(); ++i) {
    const std::size_t source = sources[static_cast<std::size_t>(i)];
    const int row = source < rows_.size() ? shownAt[source] : shown[i].row();
    moved.push_back(index(row, shown[i].column()));
  }
  changePersistentIndexList(shown, moved);
  emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void ResultModel::SetHeader(const std::array<QString, kColumns>& captions) {
  header_ = captions;
  emit headerDataChanged(Qt::Horizontal, 0, kColumns - 1);
}

void ResultModel::Clear() {
  beginResetModel();
  rows_.clear();
  order_.clear();
  endResetModel();
}

void ResultModel::Append(std::vector<ResultRow>& rows) {
  if (rows.empty()) return;
  // The new rows go before the empty last row, which stays last.
  const int first = static_cast<int>(rows_.size());
  beginInsertRows(QModelIndex(), first, first + static_cast<int>(rows.size()) - 1);
  for (std::size_t i = 0; i < rows.size() && !order_.empty(); ++i) {
    order_.push_back(rows_.size() + i);
  }
  rows_.insert(rows_.end(), std::make_move_iterator(rows.begin()),
               std::make_move_iterator(rows.end()));
  endInsertRows();
  rows.clear();
}

ResultRow ResultModel::Row(int row) const {
  if (row < 0 || static_cast<std::size_t>(row) >= rows_.size()) return {};
  return rows_[Source(row)];
}

std::size_t ResultModel::Source(int row) const {
  const auto shown = static_cast<std::size_t>(row);
  return shown < order_.size() ? order_[shown] : shown;
}

}  // namespace tallisk

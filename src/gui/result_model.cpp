#include "result_model.h"

#include <algorithm>
#include <numeric>

#include "local_text.h"
#include "platform/name_order.h"
#include "result_order.h"
#include "visible_text.h"

namespace tallisk {

int ResultModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(Rows()) + 1;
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
  if (static_cast<std::size_t>(index.row()) >= Rows()) return QString();
  return VisibleText(ToQt(Cell(Source(index.row()), index.column())));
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
    order_.resize(Rows());
    std::iota(order_.begin(), order_.end(), std::size_t{0});
    const bool ascending = order == Qt::AscendingOrder;
    if (column == 0) {
      std::stable_sort(order_.begin(), order_.end(), [&](std::size_t a, std::size_t b) {
        return ascending ? NameLess(Cell(a, 0), Cell(b, 0)) : NameLess(Cell(b, 0), Cell(a, 0));
      });
    } else {
      std::vector<double> values;
      values.reserve(Rows());
      for (std::size_t row = 0; row < Rows(); ++row) {
        values.push_back(CellValue(Cell(row, column)));
      }
      std::stable_sort(order_.begin(), order_.end(), [&](std::size_t a, std::size_t b) {
        return ascending ? values[a] < values[b] : values[b] < values[a];
      });
    }
  }

  // Selection and current row follow their rows to where they are shown now.
  std::vector<int> shownAt(Rows());
  for (int row = 0; row < static_cast<int>(Rows()); ++row) shownAt[Source(row)] = row;
  QModelIndexList moved;
  for (qsizetype i = 0; i < shown.size(); ++i) {
    const std::size_t source = sources[static_cast<std::size_t>(i)];
    const int row = source < Rows() ? shownAt[source] : shown[i].row();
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
  cells_.clear();
  shownRows_ = 0;
  order_.clear();
  endResetModel();
}

void ResultModel::Add(const ResultRow& row) {
  for (const std::string* cell : {&row.path, &row.lines, &row.size, &row.chars, &row.hits}) {
    cells_.push_back(*cell);
  }
}

void ResultModel::ShowAdded() {
  const std::size_t rows = cells_.size() / kColumns;
  if (rows == shownRows_) return;
  // The new rows go before the empty last row, which stays last.
  beginInsertRows(QModelIndex(), static_cast<int>(shownRows_), static_cast<int>(rows) - 1);
  if (!order_.empty()) {  // sorted: the new rows are shown after the sorted ones
    for (std::size_t row = shownRows_; row < rows; ++row) order_.push_back(row);
  }
  shownRows_ = rows;
  endInsertRows();
}

ResultRow ResultModel::Row(int row) const {
  if (row < 0 || static_cast<std::size_t>(row) >= Rows()) return {};
  const std::size_t source = Source(row);
  return ResultRow{std::string(Cell(source, 0)), std::string(Cell(source, 1)),
                   std::string(Cell(source, 2)), std::string(Cell(source, 3)),
                   std::string(Cell(source, 4))};
}

std::size_t ResultModel::Source(int row) const {
  const auto shown = static_cast<std::size_t>(row);
  return shown < order_.size() ? order_[shown] : shown;
}

}  // namespace tallisk

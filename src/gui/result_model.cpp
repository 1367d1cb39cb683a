/*
 * Keeps the files in two parallel stores, paths_ and numbers_, in the order they were added, and
 * never reorders them: a sort changes order_ and the views' persistent indexes, and Source turns a
 * shown row into an index into both stores. Cells are written on demand, with Report putting a
 * file back together. Add fills the stores silently; ShowAdded then announces the growth to the
 * views and raises shownRows_, the bound that readers check. Clear and ShowSyntaxColumns drop
 * stores, bound and order within one model reset.
 */
#include "result_model.h"

#include <algorithm>
#include <numeric>

#include "core/syntax/language.h"
#include "local_text.h"
#include "platform/name_order.h"
#include "visible_text.h"

namespace tallisk {

int ResultModel::rowCount(const QModelIndex& parent) const {
  // With 3 files shown and 2 more added this stays 4 until ShowAdded, then becomes 6.
  return parent.isValid() ? 0 : static_cast<int>(Rows()) + 1;
}

int ResultModel::columnCount(const QModelIndex& parent) const {
  if (parent.isValid()) return 0;
  return syntax_ ? kColumns + kSyntaxColumns : kColumns;
}

QVariant ResultModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  if (role == Qt::TextAlignmentRole) {
    const bool text = index.column() == static_cast<int>(ResultColumn::kPath) ||
                      index.column() == static_cast<int>(ResultColumn::kLanguage);
    return QVariant::fromValue((text ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
  }
  if (role != Qt::DisplayRole) return {};
  // The empty last row has the index Rows(), one past the shown files, so it must be answered
  // before Source and Report index the stores.
  if (static_cast<std::size_t>(index.row()) >= Rows()) return QString();
  const FileReport file = Report(Source(index.row()));
  if (index.column() == static_cast<int>(ResultColumn::kLanguage)) {
    return file.language ? ToQt(file.language->name) : QString();
  }
  return VisibleText(ToQt(ResultCell(file, static_cast<ResultColumn>(index.column()))));
}

QVariant ResultModel::headerData(int section, Qt::Orientation orientation, int role) const {
  // Captions of hidden syntax columns stay in header_, so the bound is the current column count,
  // not the array's size.
  if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 ||
      section >= columnCount()) {
    return {};
  }
  return header_[static_cast<std::size_t>(section)];
}

void ResultModel::sort(int column, Qt::SortOrder order) {
  if (column >= columnCount()) return;
  emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
  const QModelIndexList shown = persistentIndexList();
  std::vector<std::size_t> sources;
  // Has to run before order_ is cleared, as Source reads the old order; the empty last row yields
  // Rows().
  for (const QModelIndex& index : shown) sources.push_back(Source(index.row()));

  order_.clear();
  if (column >= 0) {
    order_.resize(Rows());
    // Starting from walk order, a stable sort that swaps its arguments for descending keeps equal
    // rows in walk order both ways; reversing an ascending result would turn them round.
    std::iota(order_.begin(), order_.end(), std::size_t{0});
    const bool ascending = order == Qt::AscendingOrder;
    if (column == static_cast<int>(ResultColumn::kPath)) {
      std::stable_sort(order_.begin(), order_.end(), [&](std::size_t a, std::size_t b) {
        return ascending ? NameLess(paths_[a], paths_[b]) : NameLess(paths_[b], paths_[a]);
      });
    } else if (column == static_cast<int>(ResultColumn::kLanguage)) {
      // A file of no known language sorts below every language.
      const auto less = [&](std::size_t a, std::size_t b) {
        const Language* x = numbers_[a].language;
        const Language* y = numbers_[b].language;
        // Two files without a language count as equal, as the strict ordering that
        // std::stable_sort needs demands.
        if (!x || !y) return !x && y;
        return NameLess(x->name, y->name);
      };
      std::stable_sort(order_.begin(), order_.end(), [&](std::size_t a, std::size_t b) {
        return ascending ? less(a, b) : less(b, a);
      });
    } else {
      // A joined file shows no numbers, nor a file of no known language in the columns of its
      // syntax: they sort below every one.
      const auto member = ResultNumber(static_cast<ResultColumn>(column));
      const bool bySyntax = column > static_cast<int>(ResultColumn::kLanguage);
      const auto less = [&](std::size_t a, std::size_t b) {
        const Numbers& x = numbers_[a];
        const Numbers& y = numbers_[b];
        const bool xEmpty = x.joined || (bySyntax && !x.language);
        const bool yEmpty = y.joined || (bySyntax && !y.language);
        if (xEmpty || yEmpty) return xEmpty && !yEmpty;
        return x.stats.*member < y.stats.*member;
      };
      std::stable_sort(order_.begin(), order_.end(), [&](std::size_t a, std::size_t b) {
        return ascending ? less(a, b) : less(b, a);
      });
    }
  }

  // Selection and current row follow their rows to where they are shown now.
  std::vector<int> shownAt(Rows());
  // Builds the inverse of order_: {2, 0, 1} gives shownAt {1, 2, 0}, so the file at index 0 is now
  // in row 1.
  for (int row = 0; row < static_cast<int>(Rows()); ++row) shownAt[Source(row)] = row;
  QModelIndexList moved;
  for (qsizetype i = 0; i < shown.size(); ++i) {
    const std::size_t source = sources[static_cast<std::size_t>(i)];
    // The empty last row has no entry in shownAt and keeps its row.
    const int row = source < Rows() ? shownAt[source] : shown[i].row();
    moved.push_back(index(row, shown[i].column()));
  }
  changePersistentIndexList(shown, moved);
  emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void ResultModel::SetHeader(const std::array<QString, kColumns>& captions) {
  std::copy(captions.begin(), captions.end(), header_.begin());
  emit headerDataChanged(Qt::Horizontal, 0, kColumns - 1);
}

void ResultModel::SetSyntaxHeader(const std::array<QString, kSyntaxColumns>& captions) {
  std::copy(captions.begin(), captions.end(), header_.begin() + kColumns);
  // While the columns are hidden the views have no such sections to refresh; the captions wait in
  // header_.
  if (syntax_) emit headerDataChanged(Qt::Horizontal, kColumns, kColumns + kSyntaxColumns - 1);
}

void ResultModel::ShowSyntaxColumns(bool shown) {
  beginResetModel();
  syntax_ = shown;
  paths_.clear();
  numbers_.clear();
  shownRows_ = 0;
  order_.clear();
  endResetModel();
}

void ResultModel::Clear() {
  beginResetModel();
  paths_.clear();
  numbers_.clear();
  shownRows_ = 0;
  order_.clear();
  endResetModel();
}

void ResultModel::Add(const FileReport& file) {
  // Both stores must grow together, since one index serves both.
  paths_.push_back(file.path);
  numbers_.push_back(Numbers{file.stats, file.joined, file.language});
}

void ResultModel::ShowAdded() {
  const std::size_t rows = paths_.size();
  // Without new rows the range announced below would end before it begins.
  if (rows == shownRows_) return;
  // The new rows go before the empty last row, which stays last.
  beginInsertRows(QModelIndex(), static_cast<int>(shownRows_), static_cast<int>(rows) - 1);
  // With order_ {2, 0, 1} and two files added, rows 3 and 4 are inserted and order_ becomes {2, 0,
  // 1, 3, 4}.
  if (!order_.empty()) {  // sorted: the new rows are shown after the sorted ones
    for (std::size_t row = shownRows_; row < rows; ++row) order_.push_back(row);
  }
  shownRows_ = rows;
  endInsertRows();
}

ResultRow ResultModel::Row(int row) const {
  if (row < 0 || static_cast<std::size_t>(row) >= Rows()) return {};
  const FileReport file = Report(Source(row));
  ResultRow cells = FileResultRow(file);
  if (file.language) cells.language = std::string(file.language->name);
  return cells;
}

std::string ResultModel::Echo(int row) const {
  if (row < 0 || static_cast<std::size_t>(row) >= Rows()) return {};
  const FileReport file = Report(Source(row));
  return FileEntry(file.path, file);
}

std::size_t ResultModel::Source(int row) const {
  const auto shown = static_cast<std::size_t>(row);
  // A row past the end of order_ stands for itself, which covers both walk order, where order_ is
  // empty, and the empty last row of a sorted table.
  return shown < order_.size() ? order_[shown] : shown;
}

FileReport ResultModel::Report(std::size_t source) const {
  const Numbers& numbers = numbers_[source];
  return FileReport{.mask = {},
                    .path = paths_[source],
                    .stats = numbers.stats,
                    .language = numbers.language,
                    .joined = numbers.joined};
}

}  // namespace tallisk

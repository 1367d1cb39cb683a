/*
 * Keeps the totals per language as ready-sorted rows and serves them to Qt's views as a flat,
 * read-only table. SetTotals rebuilds rows_ in one model reset, with the total as the last row,
 * and data relies on that position for the bold font. Cell produces the text of a cell for both
 * the view and RowText, so a copied row reads as it is shown.
 */
#include "language_totals_model.h"

#include <QFont>
#include <algorithm>
#include <array>

#include "copy_actions.h"
#include "core/text/report_text.h"
#include "local_text.h"
#include "visible_text.h"

namespace tallisk {

namespace {

const std::array<QString, LanguageTotalsModel::kColumns> kHeader = {
    QStringLiteral("Sprache"), QStringLiteral("Dateien"),   QStringLiteral("Zeilen"),
    QStringLiteral("Code"),    QStringLiteral("Kommentar"), QStringLiteral("Leer"),
    QStringLiteral("Bytes")};

// In the order of kHeader without its first column: Cell reads column 3, "Code", through
// kNumbers[2]. A change to one list needs the same change in the other.
constexpr std::int64_t TCountStats::*kNumbers[] = {&TCountStats::Files,  &TCountStats::Lines,
                                                   &TCountStats::Code,   &TCountStats::Comments,
                                                   &TCountStats::Blanks, &TCountStats::Size};

TCountStats Minus(TCountStats a, const TCountStats& b) {
  a.Files -= b.Files;
  a.Lines -= b.Lines;
  a.Size -= b.Size;
  a.SearchHits -= b.SearchHits;
  a.Chars -= b.Chars;
  a.Comments -= b.Comments;
  a.Blanks -= b.Blanks;
  a.Code -= b.Code;
  return a;
}

}  // namespace

int LanguageTotalsModel::rowCount(const QModelIndex& parent) const {
  // A valid parent is a cell, and cells of a table have no children.
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int LanguageTotalsModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kColumns;
}

QVariant LanguageTotalsModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || static_cast<std::size_t>(index.row()) >= rows_.size()) return {};
  switch (role) {
    case Qt::DisplayRole:
      return Cell(rows_[static_cast<std::size_t>(index.row())], index.column());
    case Qt::TextAlignmentRole:
      return QVariant::fromValue((index.column() == 0 ? Qt::AlignLeft : Qt::AlignRight) |
                                 Qt::AlignVCenter);
    case Qt::FontRole:
      // The total is recognised by its position alone, so nothing may be appended after it.
      if (index.row() + 1 == rowCount()) {
        QFont bold;
        bold.setBold(true);
        return bold;
      }
      return {};
    default:
      return {};
  }
}

QVariant LanguageTotalsModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 ||
      section >= kColumns) {
    return {};
  }
  return kHeader[static_cast<std::size_t>(section)];
}

void LanguageTotalsModel::SetTotals(const TotalsByKey& totals) {
  // Views drop their indexes and read everything anew after a reset, so rows_ changes only between
  // the begin and end calls.
  beginResetModel();
  rows_.clear();
  TCountStats known;
  for (const TotalsByKey::Row& row : totals.rows()) {
    rows_.push_back(Row{ToQt(row.key), row.stats});
    known += row.stats;
  }
  // The most code first; equal ones as the count met them.
  std::stable_sort(rows_.begin(), rows_.end(),
                   [](const Row& a, const Row& b) { return a.stats.Code > b.stats.Code; });
  // Files counted in the total but in no row: with 10 files in all and 8 in the rows, 2 remain.
  // This row and the total are added after sorting so they stay at the end.
  const TCountStats unknown = Minus(totals.total(), known);
  if (unknown.Files > 0) rows_.push_back(Row{QStringLiteral("ohne Sprache"), unknown});
  rows_.push_back(Row{QStringLiteral("Gesamt"), totals.total()});
  endResetModel();
}

void LanguageTotalsModel::Clear() {
  beginResetModel();
  rows_.clear();
  endResetModel();
}

// The caller must pass a row within rows_; unlike data, this does not check it.
QString LanguageTotalsModel::RowText(int row) const {
  const Row& shown = rows_[static_cast<std::size_t>(row)];
  QStringList cells = {shown.name};
  for (int column = 1; column < kColumns; ++column) cells << Cell(shown, column);
  return TabSeparatedLine(cells);
}

QString LanguageTotalsModel::Cell(const Row& row, int column) const {
  if (column == 0) return VisibleText(row.name);
  return ToQt(Grouped(row.stats.*kNumbers[column - 1]));
}

}  // namespace tallisk

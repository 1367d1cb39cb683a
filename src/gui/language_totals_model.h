#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <vector>

#include "core/model/count_stats.h"
#include "core/model/totals_by_key.h"

namespace tallisk {

// The table of the page "Sprachen": one row per language of a count by syntax (Sprache,
// Dateien, Zeilen, Code, Kommentar, Leer, Bytes), the most code first, then "ohne Sprache" for
// the files of no known language where there are any, then the total "Gesamt". Numbers are
// grouped as the report groups them.
class LanguageTotalsModel final : public QAbstractTableModel {
  Q_OBJECT

 public:
  static constexpr int kColumns = 7;

  // A row as the table shows it.
  struct Row {
    QString name;
    TCountStats stats;
  };

  using QAbstractTableModel::QAbstractTableModel;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  // The cell texts; the numbers right-aligned, the total in bold.
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;

  // Shows the languages of `totals` (rows per language and the total, as a count collects them).
  void SetTotals(const TotalsByKey& totals);
  // Shows no rows.
  void Clear();

  const std::vector<Row>& Rows() const { return rows_; }
  // The row at `row` as tab-separated cells, as it is shown.
  QString RowText(int row) const;

 private:
  QString Cell(const Row& row, int column) const;

  std::vector<Row> rows_;
};

}  // namespace tallisk

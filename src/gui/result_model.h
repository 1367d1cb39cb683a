#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <array>
#include <vector>

#include "core/report_sink.h"

namespace tallisk {

// The Result table: five columns (path, lines, size, characters, search hits) under a header
// row, with the rows written so far and always one empty row after them.
class ResultModel final : public QAbstractTableModel {
  Q_OBJECT

 public:
  static constexpr int kColumns = 5;

  using QAbstractTableModel::QAbstractTableModel;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;

  // Gives the header row its five captions (empty until then).
  void SetHeader(const std::array<QString, kColumns>& captions);
  // Leaves the header row and one empty row.
  void Clear();
  // Fills the empty last row with the first of `rows`, appends a new empty row, and so on for
  // every row; leaves `rows` empty.
  void Append(std::vector<ResultRow>& rows);

  // The cell texts of `row` as written; all empty for the last row.
  ResultRow Row(int row) const;

 private:
  std::array<QString, kColumns> header_;
  std::vector<ResultRow> rows_;
};

}  // namespace tallisk

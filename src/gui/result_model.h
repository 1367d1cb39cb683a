#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <array>
#include <vector>

#include "core/model/count_stats.h"
#include "core/text/report_text.h"
#include "packed_texts.h"

namespace tallisk {

// The Result table: five columns (path, lines, size, characters, search hits), after a count by
// syntax four more (language, code, comment and blank lines), under a header row, with the rows
// written so far and always one empty row after them. It keeps each file's path, language and
// numbers and writes the cells as the report does. The rows can be sorted by a column; rows are
// numbered as they are shown.
class ResultModel final : public QAbstractTableModel {
  Q_OBJECT

 public:
  static constexpr int kColumns = 5;
  static constexpr int kSyntaxColumns = 4;

  using QAbstractTableModel::QAbstractTableModel;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  // The cell texts, control characters written out visibly; the number columns are
  // right-aligned.
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation,
                      int role = Qt::DisplayRole) const override;
  // Shows the rows sorted by `column`: the path by name as the file system orders names, the
  // numbers by value and the sizes by bytes, a joined file's empty cells below every number,
  // equal rows in walk order; the empty last row stays last. A column of -1 shows walk order
  // again.
  void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

  // Gives the header row its five captions (empty until then).
  void SetHeader(const std::array<QString, kColumns>& captions);
  // Gives the four columns of a count by syntax their captions.
  void SetSyntaxHeader(const std::array<QString, kSyntaxColumns>& captions);
  // Shows the four columns of a count by syntax after the five, or not; empties the table.
  void ShowSyntaxColumns(bool shown);
  // Whether the four columns of a count by syntax are shown.
  bool SyntaxColumnsShown() const { return syntax_; }
  // Leaves the header row and one empty row, in walk order.
  void Clear();
  // Adds the row of `file` after the others; the views see it from the next ShowAdded on.
  void Add(const FileReport& file);
  // Fills the empty last row with the first row added since the last call, appends a new
  // empty row, and so on for every added row.
  void ShowAdded();

  // The cell texts of the row shown at `row`; all empty for the last row.
  ResultRow Row(int row) const;
  // The status line's echo of the row shown at `row`: its file's entry with the full path (a
  // joined file's with empty numbers); empty for the last row.
  std::string Echo(int row) const;

 private:
  // The index in walk order of the row shown at `row`; the empty last row is its own.
  std::size_t Source(int row) const;
  std::size_t Rows() const { return shownRows_; }
  // The file of the row at `source` in walk order.
  FileReport Report(std::size_t source) const;

  // What a row keeps of its file besides the path.
  struct Numbers {
    TCountStats stats;
    bool joined = false;
    const Language* language = nullptr;
  };

  std::array<QString, kColumns + kSyntaxColumns> header_;
  bool syntax_ = false;
  PackedTexts paths_;               // the rows' paths in walk order
  std::vector<Numbers> numbers_;    // the rows' numbers in walk order
  std::size_t shownRows_ = 0;       // the first rows, those the views know of
  std::vector<std::size_t> order_;  // the rows as shown; empty while shown in walk order
};

}  // namespace tallisk

#pragma once

#include <QAbstractListModel>

#include "packed_texts.h"

namespace tallisk {

// The entries of the Log list as the engine wrote them (bytes, one line each, possibly empty).
class LogModel final : public QAbstractListModel {
  Q_OBJECT

 public:
  using QAbstractListModel::QAbstractListModel;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  // An entry as shown: control characters written out visibly.
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

  // Removes every entry.
  void Clear();
  // Adds an entry after the others; the views see it from the next ShowAdded on.
  void Add(std::string_view entry) { entries_.push_back(entry); }
  // Shows the views every entry added so far.
  void ShowAdded();

  // All entries, first entry first, also those not shown yet.
  const PackedTexts& Entries() const { return entries_; }

 private:
  PackedTexts entries_;
  std::size_t shown_ = 0;  // the first entries, those the views know of
};

}  // namespace tallisk

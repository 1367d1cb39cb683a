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
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

  // Removes every entry.
  void Clear();
  // Appends `entries` in their order and leaves `entries` empty.
  void Append(PackedTexts& entries);

  // All entries, first entry first.
  const PackedTexts& Entries() const { return entries_; }

 private:
  PackedTexts entries_;
};

}  // namespace tallisk

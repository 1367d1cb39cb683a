#pragma once

#include <QComboBox>

namespace tallisk {

// An editable combo box whose drop-down list opens with the entry highlighted that the field
// shows, whatever entry was chosen last; with no entry equal to the field, none is highlighted.
class SearchTextBox final : public QComboBox {
  Q_OBJECT

 public:
  using QComboBox::QComboBox;

  void showPopup() override;
};

}  // namespace tallisk

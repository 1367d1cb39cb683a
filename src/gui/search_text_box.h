#pragma once

#include <QComboBox>

namespace tallisk {

// The search text's editable combo box. What the user types is the search text: entries of the
// list that start with it are offered in a pop-up, and only an entry chosen there (or from the
// drop-down list) replaces the text. The drop-down list opens with the entry highlighted that
// the field shows, whatever entry was chosen last; with no entry equal to the field, none is
// highlighted.
class SearchTextBox final : public QComboBox {
  Q_OBJECT

 public:
  explicit SearchTextBox(QWidget* parent = nullptr);

  void showPopup() override;
};

}  // namespace tallisk

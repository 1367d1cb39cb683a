#pragma once

#include <QAccessibleWidget>

class QComboBox;

namespace tallisk {

// What screen readers learn of an editable combo box that the focus rests on: its accessible
// name as its name (Qt's own interface on Linux names such a box by its current text), its text
// as its value, its edit as its child, and the command that opens its list.
class SearchBoxAccessible final : public QAccessibleWidget {
 public:
  explicit SearchBoxAccessible(QComboBox* box);

  QString text(QAccessible::Text kind) const override;
  QStringList actionNames() const override;
  void doAction(const QString& action) override;

  // Makes every SearchTextBox known to screen readers through this interface; once is enough.
  static void Install();
};

}  // namespace tallisk

/*
 * Hooks an accessibility interface for one combo box class into Qt. Install registers a factory,
 * which Qt then asks by class name for an interface to an object; text and actions not handled
 * here go to QAccessibleWidget.
 */
#include "search_box_accessible.h"

#include <QComboBox>

namespace tallisk {

namespace {

QAccessibleInterface* SearchBoxFactory(const QString& key, QObject* object) {
  // Null tells Qt to look further, so other widgets keep their own interfaces.
  if (key != QLatin1String("tallisk::SearchTextBox")) return nullptr;
  auto* box = qobject_cast<QComboBox*>(object);
  return box ? new SearchBoxAccessible(box) : nullptr;
}

}  // namespace

SearchBoxAccessible::SearchBoxAccessible(QComboBox* box)
    : QAccessibleWidget(box, QAccessible::ComboBox) {}

QString SearchBoxAccessible::text(QAccessible::Text kind) const {
  // The cast holds because the constructor takes nothing but a QComboBox.
  const auto* box = static_cast<const QComboBox*>(widget());
  switch (kind) {
    case QAccessible::Name:
      return box->accessibleName();
    case QAccessible::Value:
      return box->currentText();
    default:
      return QAccessibleWidget::text(kind);
  }
}

QStringList SearchBoxAccessible::actionNames() const {
  return QAccessibleWidget::actionNames() << showMenuAction();
}

void SearchBoxAccessible::doAction(const QString& action) {
  if (action == showMenuAction()) {
    static_cast<QComboBox*>(widget())->showPopup();
    return;
  }
  QAccessibleWidget::doAction(action);
}

void SearchBoxAccessible::Install() {
  // The static's initialiser runs once, however often Install is called.
  static const bool installed = [] {
    QAccessible::installFactory(SearchBoxFactory);
    return true;
  }();
  (void)installed;
}

}  // namespace tallisk

/*
 * Watches key presses application-wide through an event filter on the application object,
 * installed for this object's lifetime, and turns Enter into a click.
 */
#include "default_button.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QWidget>

namespace tallisk {

DefaultButton::DefaultButton(QWidget* window, QAbstractButton* button)
    : QObject(window), window_(window), button_(button) {
  QCoreApplication::instance()->installEventFilter(this);
}

DefaultButton::~DefaultButton() {
  QCoreApplication::instance()->removeEventFilter(this);
}

bool DefaultButton::eventFilter(QObject* watched, QEvent* event) {
  // The filter also sees events of objects that are no widgets; the cast below relies on this
  // check.
  if (event->type() != QEvent::KeyPress || !watched->isWidgetType()) return false;
  const int key = static_cast<QKeyEvent*>(event)->key();
  if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
  auto* widget = static_cast<QWidget*>(watched);
  if (widget->window() != window_) return false;
  if (auto* pushButton = qobject_cast<QPushButton*>(widget)) {
    pushButton->click();
  } else {
    button_->click();
  }
  // Consumes the key, so the focused control does not handle it too.
  return true;
}

}  // namespace tallisk

#include "input_guard.h"

#include <QApplication>
#include <QEvent>

namespace tallisk {

namespace {

bool IsInput(QEvent::Type type) {
  switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::InputMethod:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
      return true;
    default:
      return false;
  }
}

}  // namespace

InputGuard::InputGuard() {
  qApp->installEventFilter(this);
  QApplication::setOverrideCursor(Qt::WaitCursor);
}

InputGuard::~InputGuard() {
  // Input that arrived after the run's last look at the queue must not act once it is over.
  QCoreApplication::processEvents();
  QApplication::restoreOverrideCursor();
  qApp->removeEventFilter(this);
}

bool InputGuard::eventFilter(QObject* /*watched*/, QEvent* event) {
  if (event->type() == QEvent::Close) {
    event->ignore();
    return true;
  }
  if (IsInput(event->type())) {
    // Accepted, so a shortcut override ends the key's way through the shortcut map too.
    event->accept();
    return true;
  }
  return false;
}

}  // namespace tallisk

/*
 * Filters the events of the whole application for status tips and keeps the long part of the
 * latest one, signalling only when that text differs from the last.
 */
#include "hint_tracker.h"

#include <QCoreApplication>
#include <QStatusTipEvent>

namespace tallisk {

HintTracker::HintTracker(QObject* parent) : QObject(parent) {
  // The application object must exist before the tracker and outlive it, as the destructor calls
  // it again.
  QCoreApplication::instance()->installEventFilter(this);
}

HintTracker::~HintTracker() {
  QCoreApplication::instance()->removeEventFilter(this);
}

QString HintTracker::LongPart(const QString& hint) {
  // Only the first bar splits: "a|b|c" has the long part "b|c".
  const qsizetype bar = hint.indexOf(QLatin1Char('|'));
  return bar < 0 ? hint : hint.mid(bar + 1);
}

QString HintTracker::ShortPart(const QString& hint) {
  const qsizetype bar = hint.indexOf(QLatin1Char('|'));
  return bar < 0 ? hint : hint.left(bar);
}

bool HintTracker::eventFilter(QObject* /*watched*/, QEvent* event) {
  if (event->type() != QEvent::StatusTip) return false;
  const QString hint = LongPart(static_cast<QStatusTipEvent*>(event)->tip());
  if (hint != current_) {
    current_ = hint;
    emit HintChanged();
  }
  // Handled here: no window's own status bar may show the tip as well.
  return true;
}

}  // namespace tallisk

/*
 * Checks how a hint is split into a short and a long part at its first bar, and that HintChanged
 * is emitted only when the long part differs from the current one.
 */
#include "gui/hint_tracker.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QStatusTipEvent>
#include <QWidget>

namespace tallisk {
namespace {

struct PartsCase {
  const char* hint;
  const char* shortPart;
  const char* longPart;
};

TEST(HintTrackerTest, HintSplitsAtTheFirstBar) {
  const PartsCase cases[] = {
      {"Programm beenden", "Programm beenden", "Programm beenden"},  // control: no bar
      {"Kurz|Lang", "Kurz", "Lang"},
      {"A|B|C", "A", "B|C"},
      {"|Lang", "", "Lang"},
      {"Kurz|", "Kurz", ""},
      {"", "", ""},
  };
  for (const PartsCase& c : cases) {
    EXPECT_EQ(HintTracker::ShortPart(c.hint), c.shortPart) << c.hint;
    EXPECT_EQ(HintTracker::LongPart(c.hint), c.longPart) << c.hint;
  }
}

TEST(HintTrackerTest, AnnouncesChangesOnly) {
  HintTracker tracker;
  int changes = 0;
  QObject::connect(&tracker, &HintTracker::HintChanged, [&] { ++changes; });
  QWidget widget;
  // The tracker is never given this widget, so it has to notice status tips sent to other objects.
  // sendEvent delivers before it returns, so the counter is up to date after each call.
  const auto tip = [&widget](const char* text) {
    QStatusTipEvent event(QString::fromUtf8(text));
    QApplication::sendEvent(&widget, &event);
  };
  tip("Kurz|Lang");
  tip("Anders|Lang");  // the same long part
  EXPECT_EQ(tracker.CurrentHint(), "Lang");
  tip("");
  tip("");
  EXPECT_EQ(tracker.CurrentHint(), "");
  EXPECT_EQ(changes, 2);
}

}  // namespace
}  // namespace tallisk

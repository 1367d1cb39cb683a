// The main window's form: its fixed size, captions that fit, and the keyboard's way through it.

#include <gtest/gtest.h>

#include "umain_fixture.h"

namespace tallisk::testing {
namespace {

TEST_F(MainWindowTest, WindowIsFixedAndEveryCaptionFits) {
  Open();
  EXPECT_EQ(window_->minimumSize(), window_->maximumSize());
  for (auto* pages = Find<QTabWidget>("pcMain");
       QWidget * page : {pages->widget(0), pages->widget(1), pages->widget(2)}) {
    pages->setCurrentWidget(page);
    for (QWidget* control : window_->findChildren<QWidget*>()) {
      if (!qobject_cast<QLabel*>(control) && !qobject_cast<QAbstractButton*>(control)) continue;
      if (!control->isVisible() || control->objectName() == "pnlStatusBar") continue;
      EXPECT_GE(control->width(), control->sizeHint().width())
          << control->objectName().toStdString();
      EXPECT_GE(control->height(), control->sizeHint().height())
          << control->objectName().toStdString();
      // Inside its page or the window, not cut off at an edge.
      const QRect inParent = control->geometry();
      EXPECT_TRUE(control->parentWidget()->rect().contains(inParent))
          << control->objectName().toStdString();
    }
  }
}

TEST_F(MainWindowTest, TabWalksTheControlsInTheirOrder) {
  Open();
  Find<QLineEdit>("edtDirectory")->setFocus();
  std::vector<std::string> order;
  for (int step = 0; step < 12; ++step) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    order.push_back(QApplication::focusWidget()->objectName().toStdString());
  }
  EXPECT_EQ(order, (std::vector<std::string>{
                       "cbxSearchText", "edtSearchText", "cbxSearchSubdirectories",
                       "cbxCountSpaces", "lbxFileTypes", "cbxCountComments", "btnNewFileType",
                       "btnDeleteFileType", "lbxCommentTypes", "btnAbout", "btnExit", "btnCount"}));
}

}  // namespace
}  // namespace tallisk::testing

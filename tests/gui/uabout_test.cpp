/*
 * Tests the about window through its named child controls: texts, hints, arrangement, focus rules,
 * link buttons and modal showing. A global environment makes the one QApplication that the windows
 * need and keeps it for the whole program. The fixture gives each test its own window beside a
 * recording shell, so the link tests compare recorded calls with the address functions. The font
 * test stands outside the fixture because each of its windows must be built after the application
 * font was changed.
 */
#include "gui/uabout.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QColor>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "gui/web_links.h"
#include "support/recording_shell.h"

namespace tallisk {
namespace {

using testing::RecordingShell;

// One QApplication for the whole test program, made before the first window.
class QtApplication : public ::testing::Environment {
 public:
  void SetUp() override { app_ = std::make_unique<QApplication>(argc_, argv_); }
  // Ends the application right after the last test, while the argument members it refers to still
  // exist.
  void TearDown() override { app_.reset(); }

 private:
  // QApplication takes argc by reference and needs both arguments for its whole life, so they are
  // members here and not locals of SetUp.
  int argc_ = 1;
  // The 19 characters and the terminating zero fill the 20 bytes exactly, so a longer name needs a
  // larger array. The array is writable because argv is a char**.
  char name_[20] = "tallisk_about_tests";
  char* argv_[2] = {name_, nullptr};
  std::unique_ptr<QApplication> app_;
};
// Runs during static initialisation, before any test starts. googletest takes ownership of the
// environment, so nothing here deletes it.
const auto* const qtApplication = ::testing::AddGlobalTestEnvironment(new QtApplication);

QString Q(const std::string& text) {
  return QString::fromStdString(text);
}

class AboutTest : public ::testing::Test {
 protected:
  // A missing control is reported by name, and null is returned: the ASSERT macros cannot be used
  // in a function that returns a value.
  template <typename T = QWidget>
  T* Control(const char* name) {
    auto* control = about_.findChild<T*>(name);
    EXPECT_NE(control, nullptr) << name;
    return control;
  }

  // Labels are tried first, because QLabel and QAbstractButton each have their own text() and
  // share no base class that offers it.
  QString Text(const char* name) {
    if (auto* label = about_.findChild<QLabel*>(name)) return label->text();
    return Control<QAbstractButton>(name)->text();
  }

  // Shows the window modally, as the main window does, and runs `close` once it is up.
  // Returns false if the showing did not end (after a generous safety limit).
  bool ShowModalAndClose(const std::function<void()>& close) {
    bool shownModally = false;
    // The zero timer can fire only once exec() below runs its event loop, so `close` acts on a
    // window that is already up.
    QTimer::singleShot(0, &about_, [&] {
      shownModally = about_.isVisible() && QApplication::activeModalWidget() == &about_;
      close();
    });
    QTimer safety;
    safety.setSingleShot(true);
    // -1 differs from both standard dialog results, Rejected (0) and Accepted (1), so it marks the
    // forced end. The timer is a local and cannot reach into a later showing.
    QObject::connect(&safety, &QTimer::timeout, &about_, [&] { about_.done(-1); });
    safety.start(10000);
    const int result = about_.exec();
    EXPECT_TRUE(shownModally);
    return result != -1;
  }

  // Declared before the window, so it exists when the window is built and is destroyed after it.
  RecordingShell shell_;
  TFAbout about_;
};

TEST_F(AboutTest, TextsAndHintsAfterCreation) {
  EXPECT_EQ(about_.objectName(), "FAbout");
  EXPECT_EQ(about_.windowTitle(), QString::fromUtf8("Über..."));
  EXPECT_FALSE(about_.isVisible());
  EXPECT_EQ(Text("labName"), "Tallisk");
  EXPECT_EQ(Text("labVersion"), "Version 1.3");
  EXPECT_EQ(Text("labAuthor"), "Orvo Tavenor");
  EXPECT_EQ(Text("btnClose"), "&Schliessen");
  EXPECT_EQ(Text("btnEmail"), "Email an den Autor senden");
  EXPECT_EQ(Text("btnWebsite"), "Homepage des Autors besuchen");
  for (const auto& [name, hint] :
       {std::pair{"btnEmail", Q(EmailAddress())}, std::pair{"btnWebsite", Q(WebsiteAddress())}}) {
    EXPECT_EQ(Control(name)->toolTip(), hint) << name;
    EXPECT_EQ(Control(name)->statusTip(), hint) << name;
  }
  EXPECT_FALSE(about_.windowIcon().isNull());
  // The logo is the one control without a text of its own.
  EXPECT_EQ(Control("imgLogo")->accessibleName(), "Logo von Drevalk Tallisk");
}

// Checks the texts twice, since they could be replaced either on creation or only when the window
// is shown.
TEST_F(AboutTest, DesignTimeTextsAreNeverSeen) {
  auto expectNone = [&] {
    for (const QWidget* widget : about_.findChildren<QWidget*>()) {
      QString texts = widget->toolTip() + widget->statusTip();
      if (const auto* label = qobject_cast<const QLabel*>(widget)) texts += label->text();
      if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
        texts += button->text();
      }
      EXPECT_FALSE(texts.contains("Programmname")) << widget->objectName().toStdString();
      EXPECT_FALSE(texts.contains("Version 1.0")) << widget->objectName().toStdString();
    }
  };
  expectNone();
  about_.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&about_));
  expectNone();
}

// The target is a function and not a string, so the address is fetched when the test runs and not
// during static initialisation.
struct LinkCase {
  const char* name;
  const char* button;
  std::string (*target)();
  friend void PrintTo(const LinkCase& link, std::ostream* os) { *os << link.name; }
};

class AboutLinkTest : public AboutTest, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(AboutLinkTest, OpensItsTargetAndTheWindowStaysOpen) {
  about_.show();
  QTest::mouseClick(Control<QToolButton>(GetParam().button), Qt::LeftButton);
  // Comparing the whole list also rules out a second call from the same click.
  const std::vector<RecordingShell::Call> expected = {{GetParam().target(), ""}};
  EXPECT_EQ(shell_.calls, expected);
  EXPECT_TRUE(about_.isVisible());
}

INSTANTIATE_TEST_SUITE_P(Links, AboutLinkTest,
                         ::testing::Values(LinkCase{"Email", "btnEmail",
                                                    [] { return "MailTo:" + EmailAddress(); }},
                                           LinkCase{"Website", "btnWebsite", WebsiteAddress}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AboutTest, CloseButtonAndCloseBoxEndTheModalShowingAndOnlyHide) {
  // QPointer turns null when its object is deleted, which would reveal a window that destroys
  // itself on closing. The second showing needs the same object again.
  const QPointer<TFAbout> alive(&about_);
  ASSERT_TRUE(ShowModalAndClose(
      [&] { QTest::mouseClick(Control<QPushButton>("btnClose"), Qt::LeftButton); }));
  EXPECT_FALSE(about_.isVisible());

  // The close box sends the same close request as QWidget::close().
  ASSERT_TRUE(ShowModalAndClose([&] { about_.close(); }));
  EXPECT_FALSE(about_.isVisible());
  ASSERT_FALSE(alive.isNull());
  EXPECT_EQ(Text("labName"), "Tallisk");
  EXPECT_EQ(Text("labVersion"), "Version 1.3");
  EXPECT_TRUE(shell_.calls.empty());
}

struct Place {
  const char* name;
  QPoint position;
};

// Positions are relative to each control's parent. For example, labName at (140, 30) is 12 + 14 =
// 26 away from (128, 16) and passes the limit of 40.
TEST_F(AboutTest, ControlsKeepTheirArrangementAndNoCaptionIsClipped) {
  EXPECT_EQ(about_.minimumSize(), about_.maximumSize()) << "fixed size";
  EXPECT_EQ(about_.width(), 424);
  EXPECT_GE(about_.height(), 201);
  // Labels and buttons may move a little for a wider stand-in font; the rest stays put.
  const int slack = 40;
  for (const auto& [name, position] :
       {Place{"pnlMain", {0, 0}}, Place{"btnClose", {0, 176}}, Place{"imgLogo", {16, 16}},
        Place{"pnlPicture", {16, 16}}, Place{"labName", {128, 16}}, Place{"labAuthor", {128, 81}},
        Place{"labVersion", {328, 48}}, Place{"btnEmail", {128, 112}},
        Place{"btnWebsite", {128, 134}}}) {
    const QWidget* control = Control(name);
    EXPECT_LE((control->pos() - position).manhattanLength(), slack) << name;
    EXPECT_TRUE(control->parentWidget()->rect().contains(control->geometry())) << name;
    const auto* label = qobject_cast<const QLabel*>(control);
    // Only controls with a caption must reach their size hint. An empty label has nothing to clip.
    if ((label && !label->text().isEmpty()) || qobject_cast<const QAbstractButton*>(control)) {
      const QSize needed = control->sizeHint();
      EXPECT_GE(control->width(), needed.width()) << name;
      EXPECT_GE(control->height(), needed.height()) << name;
    }
  }
  EXPECT_EQ(Control("imgLogo")->geometry(), QRect(16, 16, 97, 145));
  EXPECT_EQ(Control("pnlPicture")->geometry(), QRect(16, 16, 97, 145));
  EXPECT_EQ(Control("btnClose")->width(), 424);
  // QRect::bottom() is the last row inside the rectangle, hence the -1. In a window 201 high, a
  // button from y = 176 with height 25 ends at row 200.
  EXPECT_EQ(Control("btnClose")->geometry().bottom(), about_.height() - 1);
}

// The search covers nested children too, so a new control that accepts focus fails here until it
// is set to NoFocus.
TEST_F(AboutTest, OnlyTheCloseButtonTakesFocusAndLinksShowTheHand) {
  for (const QWidget* widget : about_.findChildren<QWidget*>()) {
    if (widget->objectName() == "btnClose") {
      EXPECT_TRUE(widget->focusPolicy() & Qt::TabFocus);
    } else {
      EXPECT_EQ(widget->focusPolicy(), Qt::NoFocus) << widget->objectName().toStdString();
    }
  }
  for (const char* name : {"btnClose", "btnEmail", "btnWebsite"}) {
    EXPECT_EQ(Control(name)->cursor().shape(), Qt::PointingHandCursor) << name;
  }
  EXPECT_TRUE(about_.windowFlags() & Qt::WindowCloseButtonHint);
  EXPECT_FALSE(about_.windowFlags() &
               (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
}

TEST_F(AboutTest, LogoIsShownStretchedOverItsArea) {
  auto* logo = Control<QLabel>("imgLogo");
  ASSERT_FALSE(logo->pixmap().isNull());
  // The source is 354 x 591 and the area 97 x 145, so scaled contents change the proportions. Kept
  // in proportion at height 145, the logo would be only about 87 pixels wide.
  EXPECT_EQ(logo->pixmap().size(), QSize(354, 591));
  EXPECT_TRUE(logo->hasScaledContents());
  about_.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&about_));
  const QImage shown = logo->grab().toImage();
  ASSERT_EQ(shown.size(), QSize(97, 145));
  // The logo's teal top, not the window's grey, fills the top right corner.
  const QColor corner = shown.pixelColor(92, 2);
  // In a grey the red and green parts are about equal, so a lead of 60 for green can only come
  // from the logo.
  EXPECT_GT(corner.green(), corner.red() + 60);
}

// At a large system font the link buttons keep their whole captions: the window widens for
// them and every control stays inside it.
TEST(AboutFontTest, LargeSystemFontCutsNoCaption) {
  const QFont system = QApplication::font();
  // The system size comes first as the control case, then two fixed sizes.
  for (const int points : {system.pointSize(), 14, 20}) {
    SCOPED_TRACE(points);
    QFont font = system;
    font.setPointSize(points);
    QApplication::setFont(font);
    TFAbout about;
    EXPECT_EQ(about.minimumSize(), about.maximumSize());
    EXPECT_GE(about.width(), 424);
    for (const char* name : {"btnEmail", "btnWebsite", "btnClose", "labName", "labVersion"}) {
      const auto* control = about.findChild<QWidget*>(name);
      ASSERT_NE(control, nullptr) << name;
      EXPECT_GE(control->width(), control->sizeHint().width()) << name;
      EXPECT_GE(control->height(), control->sizeHint().height()) << name;
      EXPECT_TRUE(control->parentWidget()->rect().contains(control->geometry())) << name;
    }
    const auto* close = about.findChild<QWidget*>("btnClose");
    EXPECT_EQ(close->width(), about.width());
    EXPECT_EQ(close->geometry().bottom(), about.height() - 1);
    // The panel must end above the close button: with the button at y = 176 its last row may be
    // 175 at most.
    EXPECT_LE(about.findChild<QWidget*>("pnlMain")->geometry().bottom(), close->y() - 1);
  }
  // The application font is shared by the whole program, so it is put back for the tests that
  // follow.
  QApplication::setFont(system);
}

}  // namespace
}  // namespace tallisk

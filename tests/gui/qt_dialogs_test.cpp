// The real dialogs of a session, shown headless and answered by a timer: their exact titles,
// and the German sizes and dates of Qt's file dialog.

#include "gui/qt_dialogs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDateTime>
#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QSettings>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <clocale>
#include <functional>
#include <string>

#include "gui/german_formats.h"

namespace tallisk {
namespace {

class QtDialogsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(temp_.isValid());
    // Qt's file dialog keeps its history in the user's settings: here, in the test's folder.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, temp_.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, temp_.path());
  }

  // Runs `inspect` on the modal dialog `show` opens, once it is up; `inspect` closes it.
  static void WhenShown(const std::function<void()>& show,
                        const std::function<void(QDialog&)>& inspect) {
    bool seen = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
      auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (dialog == nullptr || seen) return;
      seen = true;
      inspect(*dialog);
      if (dialog->isVisible()) dialog->reject();
    });
    watch.start(10);
    show();
    EXPECT_TRUE(seen);
  }

  QTemporaryDir temp_;
  QtDialogs dialogs_;
};

TEST_F(QtDialogsTest, TitlesAreExactlyTheirCaptions) {
  QString title;
  const auto keepTitle = [&](QDialog& dialog) { title = dialog.windowTitle(); };
  WhenShown([&] { dialogs_.ChooseFile(nullptr, "Wählen Sie ein Verzeichnis", "/x.dir"); },
            keepTitle);
  EXPECT_EQ(title, "Wählen Sie ein Verzeichnis");
  WhenShown([&] { dialogs_.InputQuery(nullptr, "Neuer Dateityp", "Neuer Dateityp:", "*.*"); },
            keepTitle);
  EXPECT_EQ(title, "Neuer Dateityp");
}

// The input query is wide enough for a window manager to show its whole title, in a bold font,
// centred between the title bar's icon and three buttons.
TEST_F(QtDialogsTest, InputQueryIsWideEnoughForItsTitle) {
  for (const char* title : {"Neuer Dateityp", "Ein deutlich längerer Titel für eine Abfrage"}) {
    int width = 0;
    QFont bold;
    int titleBar = 0;
    WhenShown([&] { dialogs_.InputQuery(nullptr, QString::fromUtf8(title), "Eingabe:", "*.*"); },
              [&](QDialog& dialog) {
                width = dialog.width();
                bold = dialog.font();
                bold.setBold(true);
                titleBar = dialog.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &dialog);
              });
    EXPECT_GE(width, QFontMetrics(bold).horizontalAdvance(QString::fromUtf8(title)) + 8 * titleBar)
        << title;
  }
}

TEST_F(QtDialogsTest, FileDialogShowsSizesAndDatesTheGermanWay) {
  UseGermanFormats();
  const QString path = temp_.path() + "/probe.txt";
  {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(QByteArray(1536, 'x')), 1536);
    ASSERT_TRUE(file.flush());
    ASSERT_TRUE(file.setFileTime(QDateTime(QDate(2021, 3, 4), QTime(5, 6)),
                                 QFileDevice::FileModificationTime));
  }
  QString size;
  QString date;
  WhenShown([&] { dialogs_.ChooseSaveFile(nullptr, temp_.path(), "Verzeichnis.txt"); },
            [&](QDialog& dialog) {
              const QAbstractItemModel* files = dialog.findChild<QTreeView*>()->model();
              QModelIndex probe;
              const bool listed = QTest::qWaitFor([&] {
                const auto found =
                    files->match(files->index(0, 0, dialog.findChild<QTreeView*>()->rootIndex()),
                                 Qt::DisplayRole, "probe.txt");
                if (!found.isEmpty()) probe = found.first();
                return probe.isValid();
              });
              ASSERT_TRUE(listed);
              size = probe.siblingAtColumn(1).data().toString();
              date = probe.siblingAtColumn(3).data().toString();
            });
  EXPECT_EQ(size.toStdString(), "1,50 KiB");
  EXPECT_EQ(date.toStdString(), "04.03.21 05:06");
  // The engine's sizes keep their "." whatever locale the C library was given.
  EXPECT_EQ(std::string(std::setlocale(LC_NUMERIC, nullptr)), "C");
}

}  // namespace
}  // namespace tallisk

// The main window's form: its fixed size, captions that fit, the keyboard's way through it, the
// names screen readers give its controls, and where folders can be dropped.

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QMessageBox>
#include <QMimeData>
#include <QTimer>
#include <QUrl>
#include <cstdint>

#include "gui/qt_dialogs.h"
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

struct AccessibleCase {
  const char* control;
  const char* name;
  const char* description;
};

TEST_F(MainWindowTest, ControlsWithoutCaptionAreNamedForScreenReaders) {
  Open();
  const AccessibleCase cases[] = {
      {"edtDirectory", "Verzeichnis", "Dieses Verzeichnis wird durchsucht"},
      {"btnBrowse", "Ordner wählen", "Wählen Sie ein Verzeichnis"},
      {"lbxFileTypes", "Dateitypen", "Wählen Sie die zu durchsuchenden Dateiformate aus"},
      {"lbxCommentTypes", "Kommentare", "Wählen Sie die gewünschten Kommentartypen aus"},
      {"tblResult", "Ergebnis",
       "Eine Zeile je gezählter Datei: Dateiname, Zeilen, Größe, Zeichen und Treffer der "
       "Zeichenfolge"},
      {"lbxResult", "Protokoll", "Der Bericht des letzten Laufs"},
  };
  for (const AccessibleCase& c : cases) {
    const QWidget* control = Find<QWidget>(c.control);
    EXPECT_EQ(control->accessibleName(), QString::fromUtf8(c.name)) << c.control;
    EXPECT_EQ(control->accessibleDescription(), QString::fromUtf8(c.description)) << c.control;
  }
  // The two result views still have no hint.
  EXPECT_EQ(Find<QWidget>("tblResult")->statusTip(), "");
  EXPECT_EQ(Find<QWidget>("lbxResult")->statusTip(), "");
}

TEST_F(MainWindowTest, TickBoxesOfTheCheckListsDoNotTouch) {
  Open();
  for (const char* name : {"lbxFileTypes", "lbxCommentTypes"}) {
    auto* list = Find<QListWidget>(name);
    for (int row = 1; row < 3; ++row) {
      const QRect above = list->visualItemRect(list->item(row - 1));
      const QRect below = list->visualItemRect(list->item(row));
      EXPECT_GT(below.top(), above.bottom() + 1) << name << " " << row;
    }
  }
}

struct DropDownCase {
  const char* shown;  // the text in the field
  int highlighted;    // the entry highlighted when the list opens; -1 for none
};

TEST_F(MainWindowTest, SearchTextDropDownOpensOnTheEntryShown) {
  Open();
  auto* box = Find<QComboBox>("edtSearchText");
  const DropDownCase cases[] = {{"class", 1},  {"unit", 3}, {"begin", 0},
                                {"Class", -1}, {"xyz", -1}, {"program", 2}};
  for (const DropDownCase& c : cases) {
    box->setEditText(QString::fromLatin1(c.shown));
    box->showPopup();
    const QModelIndex highlighted = box->view()->currentIndex();
    EXPECT_EQ(highlighted.isValid() ? highlighted.row() : -1, c.highlighted) << c.shown;
    EXPECT_EQ(box->currentText(), QString::fromLatin1(c.shown));
    box->hidePopup();
  }
}

TEST_F(MainWindowTest, StartUpErrorBoxStandsCentredOverTheWindow) {
  Seed("Pfad", "/gespeichert/");
  {
    RegStore store(store_);
    RegKey key{};
    ASSERT_EQ(store.CreateKeyEx(HKEY_CURRENT_USER, "Software\\Drevalk\\Tallisk", &key),
              ERROR_SUCCESS);
    const std::uint8_t one[4] = {1, 0, 0, 0};
    ASSERT_EQ(store.SetValueEx(key, "Parsen", REG_DWORD, one, 4), ERROR_SUCCESS);
    store.CloseKey(key);
  }
  QtDialogs real;
  TFMain window(store_, real, fileSystem_);
  QRect box;
  QRect shownWindow;
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, &window, [&] {
    auto* message = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (message == nullptr) return;
    box = message->frameGeometry();
    shownWindow = window.isVisible() ? window.frameGeometry() : QRect();
    message->accept();
  });
  watch.start(10);
  window.show();
  ASSERT_TRUE(QTest::qWaitFor([&] { return box.isValid(); }));
  ASSERT_TRUE(shownWindow.isValid()) << "the box came before the window";
  EXPECT_LE((box.center() - shownWindow.center()).manhattanLength(), 2)
      << "box " << box.center().x() << "," << box.center().y() << " window "
      << shownWindow.center().x() << "," << shownWindow.center().y();
}

struct DropCase {
  const char* name;
  const char* target;  // the directory field, or the window itself
  QList<QUrl> urls;
  QString directory;  // the field afterwards
};

TEST_F(MainWindowTest, DroppedFolderBecomesTheDirectory) {
  Seed("Pfad", "/alt/");
  Open();
  auto* directory = Find<QLineEdit>("edtDirectory");
  const QString sub = tree_ + "sub";
  const DropCase cases[] = {
      {"folder onto the field", "edtDirectory", {QUrl::fromLocalFile(sub)}, sub + "/"},
      {"file onto the window", "FMain", {QUrl::fromLocalFile(tree_ + "a.cpp")}, tree_},
      {"folder with its slash", "FMain", {QUrl::fromLocalFile(sub + "/")}, sub + "/"},
      {"the first local one",
       "edtDirectory",
       {QUrl("https://tallisk.example/"), QUrl::fromLocalFile(sub)},
       sub + "/"},
      {"no local file", "FMain", {QUrl("https://tallisk.example/")}, "/alt/"},
  };
  for (const DropCase& c : cases) {
    directory->setText("/alt/");
    QWidget* target = c.target == std::string("FMain") ? window_.get() : Find<QWidget>(c.target);
    QMimeData data;
    data.setUrls(c.urls);
    const QPoint at = target->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    const bool taken = !c.directory.endsWith("/alt/");
    EXPECT_EQ(enter.isAccepted(), taken) << c.name;
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    EXPECT_EQ(directory->text(), c.directory) << c.name;
  }
}

}  // namespace
}  // namespace tallisk::testing

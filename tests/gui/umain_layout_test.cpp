// The main window's form: its fixed size, captions that fit, the keyboard's way through it, the
// names screen readers give its controls, and where folders can be dropped.

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QAccessible>
#include <QCompleter>
#include <QMessageBox>
#include <QMimeData>
#include <QTimer>
#include <QUrl>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "gui/guarded_handler.h"
#include "gui/qt_dialogs.h"
#include "gui/result_label.h"
#include "umain_fixture.h"

namespace tallisk::testing {
namespace {

// Drives the main window from outside: the tests find controls by object name, send them key, drag
// and drop events, and read back geometry, focus, accessible texts, recorded messages or stored
// settings. Most of them start with Open() from the fixture, while the error box test builds its
// own TFMain because it needs real message boxes. The table-driven tests run their cases through
// one window, so their loops put back the page, the field or the recorded lists that the previous
// case changed.
TEST_F(MainWindowTest, WindowIsFixedAndEveryCaptionFits) {
  Open();
  EXPECT_EQ(window_->minimumSize(), window_->maximumSize());
  for (auto* pages = Find<QTabWidget>("pcMain");
       QWidget * page : {pages->widget(0), pages->widget(1), pages->widget(2)}) {
    // Controls on a page that is not current report isVisible() as false and would be skipped
    // below, so each page has to be in front while it is measured.
    pages->setCurrentWidget(page);
    for (QWidget* control : window_->findChildren<QWidget*>()) {
      if (!qobject_cast<QLabel*>(control) && !qobject_cast<QAbstractButton*>(control)) continue;
      // The status line can show a shortened text where the whole one does not fit, so the rule
      // for captions is not applied to it.
      if (!control->isVisible() || control->objectName() == "pnlStatusBar") continue;
      EXPECT_GE(control->width(), control->sizeHint().width())
          << control->objectName().toStdString();
      EXPECT_GE(control->height(), control->sizeHint().height())
          << control->objectName().toStdString();
      // Inside its page or the window, not cut off at an edge.
      const QRect inParent = control->geometry();
      // geometry() is in the parent's coordinates and the parent's rect() starts at (0, 0), so the
      // two compare without mapping.
      EXPECT_TRUE(control->parentWidget()->rect().contains(inParent))
          << control->objectName().toStdString();
    }
  }
}

TEST_F(MainWindowTest, TabWalksTheControlsInTheirOrder) {
  Open();
  Find<QLineEdit>("edtDirectory")->setFocus();
  std::vector<std::string> order;
  // The 14 steps match the 14 names expected below; edtDirectory is only the start and is not
  // listed. A control added to the tab chain needs one more step and its name at the right place.
  for (int step = 0; step < 14; ++step) {
    // The key goes to whichever widget has the focus now, so each step continues from where the
    // last one ended.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    order.push_back(QApplication::focusWidget()->objectName().toStdString());
  }
  EXPECT_EQ(order, (std::vector<std::string>{"cbxSearchText", "edtSearchText",
                                             "cbxSearchSubdirectories", "cbxCountSpaces",
                                             "lbxFileTypes", "cbxCountComments", "btnNewFileType",
                                             "btnDeleteFileType", "lbxCommentTypes", "cbxSyntax",
                                             "cbxGitIgnore", "btnAbout", "btnExit", "btnCount"}));
}

// A screen reader names the search box after the edit that has the focus inside it.
TEST_F(MainWindowTest, SearchBoxIsNamedWhereTheFocusIs) {
  Open();
  auto* box = Find<QComboBox>("edtSearchText");
  box->setEditText(QStringLiteral("class"));
  box->setFocus();
  // The focus rests on the box, which hands the keys to its edit.
  QWidget* focused = QApplication::focusWidget();
  ASSERT_TRUE(focused == box || focused == box->lineEdit());
  QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(focused);
  ASSERT_NE(accessible, nullptr);
  EXPECT_EQ(accessible->text(QAccessible::Name), QStringLiteral("Zeichenfolge"));
  EXPECT_EQ(accessible->text(QAccessible::Value), QStringLiteral("class"));
  EXPECT_EQ(accessible->role(), QAccessible::ComboBox);
  const QAccessibleInterface* edit = QAccessible::queryAccessibleInterface(box->lineEdit());
  EXPECT_EQ(edit->text(QAccessible::Name), QStringLiteral("Zeichenfolge"));
}

// One control and the texts a screen reader gets for it, kept as UTF-8.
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
      {"edtSearchText", "Zeichenfolge", "Nach diesem Text wird zusätzlich gesucht"},
      {"lbxFileTypes", "Dateitypen", "Wählen Sie die zu durchsuchenden Dateiformate aus"},
      {"lbxCommentTypes", "Kommentare", "Wählen Sie die gewünschten Kommentartypen aus"},
      {"tblResult", "Ergebnis",
       "Eine Zeile je gezählter Datei: Dateiname, Zeilen, Größe, Zeichen und Treffer der "
       "Zeichenfolge"},
      {"lbxResult", "Protokoll", "Der Bericht des letzten Laufs"},
  };
  for (const AccessibleCase& c : cases) {
    const QWidget* control = Find<QWidget>(c.control);
    // The expected texts contain umlauts: "ä" is two bytes in UTF-8, which fromLatin1() would turn
    // into two characters.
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
    // Compares rows 0 and 1, then 1 and 2, so both lists need at least three entries.
    for (int row = 1; row < 3; ++row) {
      const QRect above = list->visualItemRect(list->item(row - 1));
      const QRect below = list->visualItemRect(list->item(row));
      // QRect::bottom() is the last row of pixels inside the rectangle, so an item that touches
      // starts at bottom() + 1. The strict comparison asks for at least one free pixel: if the
      // upper item ends at 16, the lower one must start at 18 or later.
      EXPECT_GT(below.top(), above.bottom() + 1) << name << " " << row;
    }
  }
}

// A total of up to 13 digits shows whole in its label, right of the Result table (in a
// smaller font where it must), and a short one in the label's own font.
TEST_F(MainWindowTest, ResultLabelsShowLongTotalsWhole) {
  Open();
  Find<QTabWidget>("pcMain")->setCurrentIndex(1);
  const QRect table = Find<QTableView>("tblResult")->geometry();
  const std::pair<const char*, const char*> cases[] = {
      {"labResultLines", "0 Zeilen"},
      {"labResultCharacters", "1.625.269.754 Zeichen"},
      {"labResultSize", "1023.99 Mb"},
      {"labResultFiles", "9.999.999.999.999 Dateien"},
      {"labResultComments", "9.999.999.999.999 Kommentare"},
  };
  for (const auto& [name, caption] : cases) {
    SCOPED_TRACE(caption);
    auto* label = Find<QLabel>(name);
    label->setText(QString::fromLatin1(caption));
    // The label's size hint must not outgrow its width, even with the longest caption.
    EXPECT_GE(label->width(), label->sizeHint().width());
    EXPECT_GT(label->geometry().left(), table.right());
    EXPECT_TRUE(label->parentWidget()->rect().contains(label->geometry()));
    auto* result = qobject_cast<ResultLabel*>(label);
    ASSERT_NE(result, nullptr);
    const QFont shown = result->ShownFont();
    // Measured with the font the label really draws with, which may be smaller than font(); the
    // next check keeps it from shrinking below 7 pixels.
    EXPECT_LE(QFontMetrics(shown).horizontalAdvance(label->text()), label->contentsRect().width());
    EXPECT_GE(QFontInfo(shown).pixelSize(), 7);
    // Picks out "0 Zeilen" (8 characters) and "1023.99 Mb" (10); the other captions have over 20.
    // These two must not be shrunk at all.
    if (label->text().size() < 12) {
      EXPECT_EQ(shown, label->font());
    }
  }
}

// Tab and Shift+Tab move the focus out of the Result table, whichever cell is current.
TEST_F(MainWindowTest, TabLeavesTheResultTable) {
  Open();
  CountTree({"*.cpp"});
  auto* table = Find<QTableView>("tblResult");
  for (const Qt::Key key : {Qt::Key_Tab, Qt::Key_Backtab}) {
    SCOPED_TRACE(key == Qt::Key_Tab ? "Tab" : "Shift+Tab");
    table->setFocus();
    // A table view by default uses Tab to step from cell to cell, so a current cell is set to give
    // the key something to move. The index must be unchanged afterwards, which shows that the key
    // moved the focus and not the cell.
    table->setCurrentIndex(table->model()->index(0, 0));
    QTest::keyClick(table, key);
    EXPECT_NE(QApplication::focusWidget(), table);
    EXPECT_EQ(table->currentIndex(), table->model()->index(0, 0));
  }
}

// With choose at 0, searched equals typed, even where a list entry begins the same way or differs
// only in case, as with "Class".
struct TypedCase {
  const char* typed;
  int choose;  // how many entries down the pop-up to go before Enter; 0 to choose none
  const char* searched;
};

// What the user types is the search text; only an entry chosen from the pop-up replaces it.
TEST_F(MainWindowTest, SearchTextIsWhatWasTyped) {
  Open();
  Find<QLineEdit>("edtDirectory")->setText(tree_);
  Find<QCheckBox>("cbxSearchText")->setChecked(true);
  TickOnly({"*.h"});
  auto* box = Find<QComboBox>("edtSearchText");
  auto* pages = Find<QTabWidget>("pcMain");
  const TypedCase cases[] = {{"prog", 0, "prog"}, {"Class", 0, "Class"}, {"b", 0, "b"},
                             {"unit", 0, "unit"}, {"pro", 1, "program"}, {"cl", 1, "class"}};
  for (const TypedCase& c : cases) {
    SCOPED_TRACE(c.typed);
    pages->setCurrentIndex(0);
    box->setFocus();
    box->clearEditText();
    // Sent as key presses because the completer reacts to typing, not to a text set by the
    // program.
    QTest::keyClicks(box->lineEdit(), QString::fromLatin1(c.typed));
    EXPECT_EQ(box->currentText(), QString::fromLatin1(c.typed));
    QWidget* popup = box->completer()->popup();
    for (int step = 0; step < c.choose; ++step) QTest::keyClick(popup, Qt::Key_Down);
    // An open pop-up takes the Enter, otherwise the edit does. "pro" with one step down becomes
    // "program", while "prog" with no step stays as typed.
    QTest::keyClick(popup->isVisible() ? popup : box->lineEdit(), Qt::Key_Return);
    // An Enter that only closed the pop-up leaves the next one to count.
    if (Page() == 0) QTest::keyClick(box->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(box->currentText(), QString::fromLatin1(c.searched));
    // Enter counted with that text.
    EXPECT_EQ(Page(), 1);
    ASSERT_FALSE(dialogs_.messages.empty());
    EXPECT_TRUE(dialogs_.messages.back().startsWith(
        QString::fromLatin1("Die Zeichenfolge \"%1\" wurde").arg(QString::fromLatin1(c.searched))))
        << dialogs_.messages.back().toStdString();
    // Emptied so that the check for a message in the next case can only be met by that case's own
    // count.
    dialogs_.messages.clear();
  }
  // An editable combo box by default adds a text confirmed with Enter to its list. The list must
  // still hold just begin, class, program and unit.
  EXPECT_EQ(box->count(), 4);
}

struct DropDownCase {
  const char* shown;  // the text in the field
  int highlighted;    // the entry highlighted when the list opens; -1 for none
};

TEST_F(MainWindowTest, SearchTextDropDownOpensOnTheEntryShown) {
  Open();
  auto* box = Find<QComboBox>("edtSearchText");
  // Only an exact match is highlighted: "class" is entry 1, "Class" none. As "Class" comes after
  // "begin", it also shows that the earlier highlight at 0 does not linger.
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

// The start-up error box and a later one stand at the same place: centred over the window.
TEST_F(MainWindowTest, ErrorBoxesStandCentredOverTheWindow) {
  Seed("Pfad", "/gespeichert/");
  {
    RegStore store(store_);
    RegKey key{};
    ASSERT_EQ(store.CreateKeyEx(HKEY_CURRENT_USER, "Software\\Drevalk\\Tallisk", &key),
              ERROR_SUCCESS);
    // The number 1 as a little-endian DWORD of 4 bytes. The test relies on this value of Parsen to
    // bring up the error box at start-up.
    const std::uint8_t one[4] = {1, 0, 0, 0};
    ASSERT_EQ(store.SetValueEx(key, "Parsen", REG_DWORD, one, 4), ERROR_SUCCESS);
    store.CloseKey(key);
  }
  // The real dialogs are needed here, since only an actual message box has a position to measure.
  QtDialogs real;
  TFMain window(store_, real, fileSystem_);
  std::vector<QRect> boxes;  // client areas, as the boxes came
  QRect shownWindow;
  QTimer watch;
  // A modal box runs its own event loop, in which this timer still fires. It notes where the box
  // stands and accepts it; without accept() the box would wait for a user and the test would hang.
  QObject::connect(&watch, &QTimer::timeout, &window, [&] {
    auto* message = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (message == nullptr || !message->isVisible()) return;
    boxes.push_back(message->geometry());
    // An empty QRect is not valid, so a box that comes before the window is visible fails the
    // isValid() check below.
    shownWindow = window.isVisible() ? window.geometry() : QRect();
    message->accept();
  });
  // Started before show(), so that the timer is already running if the box comes up during that
  // call.
  watch.start(10);
  window.show();
  ASSERT_TRUE(QTest::qWaitFor([&] { return boxes.size() == 1; }));
  ASSERT_TRUE(shownWindow.isValid()) << "the box came before the window";
  // Returns only once the timer has accepted the box, so the second entry is there without another
  // wait.
  ShowErrorBox(real, &window, "Später");
  ASSERT_EQ(boxes.size(), 2u);
  for (const QRect& box : boxes) {
    // Allows for the rounding of centres to whole pixels: one pixel off in one direction passes,
    // one pixel off in both adds up to 2 and fails.
    EXPECT_LE((box.center() - shownWindow.center()).manhattanLength(), 1)
        << "box " << box.center().x() << "," << box.center().y() << " window "
        << shownWindow.center().x() << "," << shownWindow.center().y();
  }
}

// A directory of "/alt/", the value set before each drop, means that the drop must be refused.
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
    // The std::string makes this a comparison of the characters; two const char* would be compared
    // by address.
    QWidget* target = c.target == std::string("FMain") ? window_.get() : Find<QWidget>(c.target);
    QMimeData data;
    data.setUrls(c.urls);
    const QPoint at = target->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    const bool taken = !c.directory.endsWith("/alt/");
    EXPECT_EQ(enter.isAccepted(), taken) << c.name;
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    // Sent even when the drag was refused, which a real drag would not do, so the drop handler
    // must itself leave the field alone.
    QApplication::sendEvent(target, &drop);
    EXPECT_EQ(directory->text(), c.directory) << c.name;
  }
}

// A folder whose name is not valid UTF-8 is taken by its bytes, not swapped for its parent.
TEST_F(MainWindowTest, DroppedFolderKeepsTheBytesOfItsName) {
  // In UTF-8 the byte E9 opens a sequence of three bytes, and the other two do not follow. The
  // path stays a QByteArray because decoding it as UTF-8 would lose that byte.
  const QByteArray folder = QFile::encodeName(tree_) + "caf\xE9";  // Latin-1
  ASSERT_TRUE(std::filesystem::create_directory(folder.toStdString()));
  std::ofstream((folder + "/d.h").toStdString()) << "class D;\n";
  Open();
  std::vector<std::string> walked;
  fileSystem_.beforeOpenDirectory = [&](const std::string& path) { walked.push_back(path); };
  const std::pair<const char*, QByteArray> cases[] = {{"the folder", folder},
                                                      {"the folder with its slash", folder + "/"},
                                                      {"a file in it", folder + "/d.h"}};
  for (const auto& [name, path] : cases) {
    SCOPED_TRACE(name);
    Find<QLineEdit>("edtDirectory")->setText("/alt/");
    QMimeData data;
    // Written as a raw URI list, since a URL made from a QString could not carry the byte. The
    // encoding leaves the slashes and turns E9 into "%E9", so the last case ends in "caf%E9/d.h".
    data.setData("text/uri-list", "file://" + path.toPercentEncoding("/") + "\r\n");
    auto* field = Find<QLineEdit>("edtDirectory");
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(field, &enter);
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(field, &drop);
    // Stores the settings while the window stays usable for the count below. The stored path is
    // compared byte for byte, and all three cases must give the folder with its slash.
    window_->FormClose();
    EXPECT_EQ(Stored("Pfad"), folder.toStdString() + "/");
    // Cleared right before the count, so that front() is the first directory this count opens and
    // not one from an earlier case.
    walked.clear();
    ClickCount();
    ASSERT_FALSE(walked.empty());
    EXPECT_EQ(walked.front(), folder.toStdString() + "/");
  }
}

}  // namespace
}  // namespace tallisk::testing

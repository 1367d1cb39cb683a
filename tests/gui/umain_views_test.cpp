// The main window's status line and result views, and saving the log.

#include <gtest/gtest.h>

#include <QMenu>

#include "umain_fixture.h"

namespace tallisk::testing {
namespace {

// Each Status() is read straight after the event that should have set it, so the order of Enter
// and Leave matters. A control without a hint of its own, such as labDirectory, gives the product
// text.
TEST_F(MainWindowTest, StatusLineFollowsTheCurrentHint) {
  Open();
  auto* directory = Find<QLineEdit>("edtDirectory");
  EXPECT_EQ(directory->toolTip(), "Dieses Verzeichnis wird durchsucht");
  Enter(directory);
  EXPECT_EQ(Status(), "Dieses Verzeichnis wird durchsucht");
  Leave(directory);
  Enter(Find<QLabel>("labDirectory"));
  EXPECT_EQ(Status(), kProductHint);

  // Only the part after the first "|" counts.
  directory->setStatusTip("Kurz|Lang|Mehr");
  Enter(directory);
  // The second bar is ordinary text: "Kurz" is cut off and "Lang|Mehr" stays whole.
  EXPECT_EQ(Status(), "Lang|Mehr");
  Leave(directory);

  // Menu entries: the highlighted entry's hint, the product text when the menu closes.
  auto* file = Find<QMenu>("mnuFile");
  file->popup(window_->mapToGlobal(QPoint(0, 0)));
  // The menu has to be on screen first, or the hide() below would have nothing to close and the
  // return to the product text would not be tested.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(file));
  file->setActiveAction(Find<QAction>("mniCount"));
  EXPECT_EQ(Status(), "Ergebnis berechnen");
  file->hide();
  EXPECT_EQ(Status(), kProductHint);

  // Controls of other windows, such as the about window, count too.
  QWidget other;
  auto* link = new QWidget(&other);
  link->setStatusTip("Senden Sie uns eine Nachricht");
  Enter(link);
  EXPECT_EQ(Status(), "Senden Sie uns eine Nachricht");
}

TEST_F(MainWindowTest, EchoesStayUntilTheHintChanges) {
  Open();
  Find<QLineEdit>("edtDirectory")->setText(tree_);
  Find<QCheckBox>("cbxSearchText")->setChecked(false);
  // With this one mask, row 0 of the table is x.h, and the log's first line ends in "*.h".
  TickOnly({"*.h"});
  ClickCount();
  auto* table = Find<QTableView>("tblResult");
  // Item views take mouse events on their viewport, and visualRect() gives viewport coordinates,
  // so both must be used together.
  const auto clickRow = [table](int row) {
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                      table->visualRect(table->model()->index(row, 1)).center());
  };
  clickRow(0);
  // The numbers come from the table's own row, so the check does not depend on the file's
  // contents. No separator is added, so tree_ must end with one.
  const std::string echo = tree_.toStdString() + "x.h (" + Rows()[0].lines + " Zeilen, " +
                           Rows()[0].size + ", " + Rows()[0].chars + " Zeichen)";
  EXPECT_EQ(Status().toStdString(), echo);
  clickRow(1);  // the empty last row
  EXPECT_EQ(Status().toStdString(), echo);
  // The echo stays while the hint stays what it was; a new hint replaces it.
  auto* lines = Find<QLabel>("labResultLines");
  Enter(lines);
  EXPECT_EQ(Status(), "Ergebnis der Berechnung: Gefundene Zeilen");
  clickRow(0);
  // The label's hint was already the current one before the click on the row, so entering the
  // label again is no change and the echo survives. Leave then brings a different hint.
  Enter(lines);
  EXPECT_EQ(Status().toStdString(), echo);
  Leave(lines);
  EXPECT_EQ(Status(), kProductHint);

  // The log's page has to be the current one, so that the clicks land on a visible list.
  Find<QTabWidget>("pcMain")->setCurrentIndex(2);
  auto* log = Find<QListView>("lbxResult");
  const auto clickLine = [log](int row) {
    QTest::mouseClick(log->viewport(), Qt::LeftButton, {},
                      log->visualRect(log->model()->index(row, 0)).center());
  };
  clickLine(0);
  EXPECT_EQ(Status().toStdString(), "Suche " + tree_.toStdString() + "*.h");
  clickLine(1);
  // An empty log line clears the status, unlike the empty table row above, which leaves the old
  // echo standing.
  EXPECT_EQ(Status(), "");
  clickLine(0);
  EXPECT_EQ(Status().toStdString(), "Suche " + tree_.toStdString() + "*.h");
}

// No search has run, so the list has no row to aim at and the click goes to a fixed point.
TEST_F(MainWindowTest, ClickIntoAnEmptyLogChangesNothing) {
  Open();
  Find<QTabWidget>("pcMain")->setCurrentIndex(2);
  QTest::mouseClick(Find<QListView>("lbxResult")->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
  EXPECT_EQ(Status(), kProductHint);
}

// ---------------------------------------------------------------------------------------------
// Log file

TEST_F(MainWindowTest, SavedLogHoldsEveryEntryWithCrLfAndOpensInTheEditor) {
  Open();
  Find<QLineEdit>("edtDirectory")->setText(tree_);
  TickOnly({"*.h"});
  ClickCount();
  const QString first = temp_.path() + "/mit Blank/Verzeichnis.txt";
  const QString second = temp_.path() + "/anders.log";
  // The folder must exist beforehand, as saving into a missing one fails with an error message.
  // The blank in its name shows that the editor gets the path in one piece.
  QDir().mkpath(temp_.path() + "/mit Blank");
  // The answers are used up in order: the button saves to the first path, the menu entry to the
  // second.
  dialogs_.saveAnswers = {first, second};
  Find<QPushButton>("btnSaveLogFile")->click();
  Find<QAction>("mniSaveLogFile")->trigger();

  QByteArray expected;
  // The last entry gets its line end too: entries "a" and "b" would be expected as "a\r\nb\r\n".
  for (const std::string& entry : Log()) expected += QByteArray::fromStdString(entry) + "\r\n";
  EXPECT_EQ(ReadFile(first), expected);
  EXPECT_EQ(ReadFile(second), expected);
  EXPECT_EQ(shell_.calls, (std::vector<RecordingShell::Call>{{"notepad", first.toStdString()},
                                                             {"notepad", second.toStdString()}}));
  // The dialog offers the default name in the typed folder every time.
  ASSERT_EQ(dialogs_.saveRequests.size(), 2u);
  // The first save went to another folder, yet the second request must still start from tree_.
  for (const auto& request : dialogs_.saveRequests) {
    EXPECT_EQ(request.fileName, "Verzeichnis.txt");
    EXPECT_EQ(request.folder, tree_);
  }
}

TEST_F(MainWindowTest, EmptyLogSavesZeroBytes) {
  Open();
  const QString path = temp_.path() + "/leer.txt";
  // Existing content proves that saving an empty log truncates the file and does not just skip the
  // write.
  WriteFile(path, "old content");
  dialogs_.saveAnswers = {path};
  Find<QPushButton>("btnSaveLogFile")->click();
  EXPECT_EQ(ReadFile(path), QByteArray());
  EXPECT_EQ(shell_.calls.size(), 1u);
}

TEST_F(MainWindowTest, FailedOrCancelledSaveOpensNothing) {
  Open();
  const QString path = temp_.path() + "/fehlt/Verzeichnis.txt";
  // The first click gets a path in a folder that does not exist, the second a cancelled dialog.
  dialogs_.saveAnswers = {path, std::nullopt};
  Find<QPushButton>("btnSaveLogFile")->click();
  Find<QPushButton>("btnSaveLogFile")->click();
  // Exactly one message is expected: cancelling must not add a second.
  EXPECT_EQ(dialogs_.errors,
            (std::vector<QString>{"Datei \"" + path + "\" kann nicht erstellt werden. " +
                                  "Datei oder Verzeichnis nicht gefunden."}));
  EXPECT_FALSE(QFile::exists(path));
  EXPECT_TRUE(shell_.calls.empty());
}

}  // namespace
}  // namespace tallisk::testing

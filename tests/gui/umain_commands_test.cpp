// The main window's commands: count, keys, directory choice, links and concatenation.

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QMouseEvent>
#include <QThread>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

#include "core/run/count_run.h"
#include "core/text/error_text.h"
#include "gui/uabout.h"
#include "gui/web_links.h"
#include "platform/io_error.h"
#include "platform/posix_file_system.h"
#include "support/recording_sink.h"
#include "umain_fixture.h"

namespace tallisk::testing {
namespace {

// Runs the same count twice, once through the window and once by calling RunCount directly, then
// compares log, rows and captions. The fixed numbers guard against both runs going wrong alike:
// a.cpp, b.cpp, sub/c.cpp and x.h make 4 files, and "class" stands once in a.cpp and twice in
// b.cpp, which gives 3. If the hidden d.cpp were walked too, these would be 5 and 4.
TEST_F(MainWindowTest, CountShowsWhatTheEngineReports) {
  Open();
  Find<QLineEdit>("edtDirectory")->setText(tree_);
  Find<QComboBox>("edtSearchText")->setEditText("class");
  // Item 1 of the list matches the second flag of commentKinds in the options below, so the two
  // must be changed together.
  Find<QListWidget>("lbxCommentTypes")->item(1)->setCheckState(Qt::Checked);
  TickOnly({"*.cpp", "*.h"});
  // Starts on another page, so that finding page 1 afterwards is the run's doing.
  Find<QTabWidget>("pcMain")->setCurrentIndex(2);
  ClickCount();

  RunOptions options;
  options.directory = tree_.toStdString();
  options.fileTypes = {"*.cpp", "*.h"};
  options.searchEnabled = true;
  options.searchText = "class";
  options.count.commentKinds = {false, true, false};
  RecordingSink expected;
  PosixFileSystem fs;
  const CountSummary summary = RunCount(fs, expected, options);

  EXPECT_EQ(Page(), 1);
  EXPECT_EQ(Log(), expected.log);
  EXPECT_EQ(Log().front(), "Suche " + tree_.toStdString() + "*.cpp");
  // The table keeps an empty row after the files, which the engine does not report, so one is
  // added here before the sizes and cells are compared.
  expected.rows.push_back({});
  EXPECT_EQ(Rows().size(), expected.rows.size());
  for (std::size_t row = 0; row < expected.rows.size(); ++row) {
    EXPECT_EQ(Rows()[row].path, expected.rows[row].path);
    EXPECT_EQ(Rows()[row].lines, expected.rows[row].lines);
    EXPECT_EQ(Rows()[row].hits, expected.rows[row].hits);
  }
  EXPECT_EQ(Rows().front().path, tree_.toStdString() + "a.cpp");
  EXPECT_EQ(ResultCaptions(),
            (std::vector<QString>{QString::fromStdString(summary.linesCaption),
                                  QString::fromStdString(summary.charactersCaption),
                                  QString::fromStdString(summary.sizeCaption),
                                  QString::fromStdString(summary.filesCaption),
                                  QString::fromStdString(summary.commentsCaption)}));
  EXPECT_EQ(ResultCaptions()[3], "4 Dateien");
  EXPECT_EQ(dialogs_.messages,
            (std::vector<QString>{"Die Zeichenfolge \"class\" wurde 3 mal gezählt!"}));
}

TEST_F(MainWindowTest, CountWithoutSearchShowsNoMessage) {
  Open();
  Find<QLineEdit>("edtDirectory")->setText(tree_);
  Find<QCheckBox>("cbxSearchText")->setChecked(false);
  // With no mask ticked the log has no "Suche" entry and opens with the summary heading, and the
  // size caption is that of zero bytes.
  TickOnly({});
  ClickCount();
  EXPECT_EQ(Log().front(), "Zusammenfassung:");
  EXPECT_EQ(ResultCaptions()[2], " 0.00 Byte");
  EXPECT_TRUE(dialogs_.messages.empty());
}

TEST_F(MainWindowTest, StoredDirectoryIsWalkedByItsBytes) {
  // A folder name in Latin-1, which the UTF-8 locale cannot show.
  const std::string folder = temp_.path().toStdString() + "/Qu\xE9llen/";
  std::filesystem::create_directories(folder);
  std::ofstream(folder + "x.h") << "int x;\n";
  // The path reaches the window through the settings and the edit is left alone, because setting
  // its text would replace the stored bytes. "\xE9" followed by "l" is not valid UTF-8, so a trip
  // through QString would lose the byte and the walk would look for a folder that does not exist.
  Seed("Pfad", folder);
  Open();
  Find<QCheckBox>("cbxSearchText")->setChecked(false);
  TickOnly({"*.h"});
  ClickCount();
  // One row for x.h and the empty last row. The assertion stops the test here, before the rows are
  // indexed.
  ASSERT_EQ(Rows().size(), 2u);
  EXPECT_EQ(Rows()[0].lines, "1");
}

TEST_F(MainWindowTest, SecondRunShowsOnlyItsOwnRows) {
  Open();
  Find<QLineEdit>("edtDirectory")->setText(tree_);
  TickOnly({"*.cpp", "*.h"});
  ClickCount();
  // Four files and the empty last row. Had the second run below added to these rows instead of
  // replacing them, it would end with six rows rather than two.
  ASSERT_EQ(Rows().size(), 5u);

  TickOnly({"*.h"});
  ClickCount();
  ASSERT_EQ(Rows().size(), 2u);
  EXPECT_EQ(Rows()[0].path, tree_.toStdString() + "x.h");
  EXPECT_EQ(Rows()[1].path, "");
  EXPECT_EQ(Log().front(), "Suche " + tree_.toStdString() + "*.h");
}

TEST_F(MainWindowTest, ErrorMidRunKeepsWhatWasReported) {
  Open();
  Find<QLineEdit>("edtDirectory")->setText(tree_);
  TickOnly({"*.cpp"});
  // The mask admits a.cpp, b.cpp and sub/c.cpp. Throwing on b.cpp leaves exactly one file reported
  // when the error strikes, and the rest of the run is given up.
  fileSystem_.beforeOpen = [](const std::string& path) {
    if (path.ends_with("b.cpp")) throw IoError(5);
  };
  ClickCount();

  EXPECT_EQ(
      dialogs_.errors,
      (std::vector<QString>{QString::fromStdString(ErrorBoxText(IoError::IoErrorMessage(5)))}));
  ASSERT_EQ(Log().size(), 3u);
  // rfind with start position 0 can match only at the front, so a result of 0 means that the entry
  // begins with this text.
  EXPECT_EQ(Log()[2].rfind(tree_.toStdString() + "a.cpp (", 0), 0u);
  ASSERT_EQ(Rows().size(), 2u);
  EXPECT_EQ(Rows()[0].path, tree_.toStdString() + "a.cpp");
  // The captions are not filled from the part already counted: a.cpp alone has four lines, yet the
  // label still reads zero.
  EXPECT_EQ(ResultCaptions()[0], "0 Zeilen");
  EXPECT_TRUE(dialogs_.messages.empty());
}

TEST_F(MainWindowTest, InputDuringARunIsDropped) {
  Open();
  Find<QLineEdit>("edtDirectory")->setText(tree_);
  TickOnly({"*.cpp"});
  Find<QCheckBox>("cbxSearchText")->setChecked(false);
  auto* count = Find<QPushButton>("btnCount");
  auto* about = Find<QPushButton>("btnAbout");
  // Starts as true, so that the check for false below also proves that close() was called and
  // refused, not merely that the lambda was never reached.
  bool closed = true;
  // Queued input, as a busy window finds it waiting once the run is over. Made here on the GUI
  // thread: a mouse event made on a worker would make Qt's pointing device there.
  std::vector<std::pair<QObject*, std::unique_ptr<QEvent>>> queued;
  queued.emplace_back(
      about, std::make_unique<QMouseEvent>(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5),
                                           Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
  queued.emplace_back(
      about, std::make_unique<QMouseEvent>(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5),
                                           Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
  queued.emplace_back(
      window_.get(), std::make_unique<QKeyEvent>(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier));
  // The hook runs for each of the three files, possibly on several threads, and the flag lets only
  // the first call inject the input.
  std::once_flag first;
  fileSystem_.beforeOpen = [&](const std::string&) {
    // The engine may open files on its worker threads: what the user does is handed to the
    // GUI thread, which finds it while the run goes on.
    std::call_once(first, [&] {
      // With no connection type given, Qt runs this lambda at once if the hook is already on the
      // GUI thread and queues it otherwise. It captures locals by reference, so it has to run
      // before the test function returns; the processEvents call after the count sees to that.
      QMetaObject::invokeMethod(window_.get(), [&] {
        QTest::keyClick(window_.get(), Qt::Key_F2);
        QTest::keyClick(window_.get(), Qt::Key_F10);
        QTest::mouseClick(count, Qt::LeftButton);
        closed = window_->close();
      });
      for (auto& [receiver, event] : queued) {
        // postEvent takes ownership and deletes the event after delivery, hence release(). The
        // events are used up after this one pass.
        QCoreApplication::postEvent(receiver, event.release());
      }
    });
  };
  // Gives the click on the about button a window to open, so that an empty list of modals means
  // the click was dropped and not that there was nothing to show.
  window_->SetAboutWindow(new TFAbout(window_.get()));
  ClickCount();
  // Delivers whatever is still queued, so that input acting late would show up in the checks
  // below.
  QCoreApplication::processEvents();

  EXPECT_FALSE(closed);
  EXPECT_TRUE(window_->isVisible());
  EXPECT_EQ(fileSystem_.opened, 3);  // one run over three files, no second one
  EXPECT_TRUE(dialogs_.modals.empty());
  // F10 stores the directory when it acts, as FunctionKeysWorkOnEveryPage checks, so a missing
  // entry shows that the key did not get through.
  EXPECT_EQ(Stored("Pfad"), "<missing>");
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);

  // Input acts again once the run is over.
  fileSystem_.beforeOpen = nullptr;
  // The same key that was dropped during the run now starts a second one over the same three
  // files, taking the counter from 3 to 6.
  QTest::keyClick(window_.get(), Qt::Key_F2);
  EXPECT_EQ(fileSystem_.opened, 6);
}

// A run that spends long in one file, or walks long without a match, lets the window repaint a
// few times a second all the same, and shows its page and the emptied table before it reads the
// first file. The hooks stand for the slow disk: each sleeps once past the window's repaint
// interval, and the next hook sees whether the window's queue was served since.
class AnsweringTest : public MainWindowTest {
 protected:
  // Posts a job that marks `served_` once the window's queue is served.
  void PostMark() {
    // Cleared before the job is posted: a hook may run on a worker thread, where the GUI thread
    // could serve the job first, and clearing afterwards would wipe out its mark.
    served_ = false;
    // The queued connection matters when the caller is on the GUI thread itself. A direct call
    // would set the mark at once and prove nothing about the queue being served.
    QMetaObject::invokeMethod(
        qApp, [this] { served_ = true; }, Qt::QueuedConnection);
  }
  void Stall() { std::this_thread::sleep_for(std::chrono::milliseconds(300)); }

  // Atomic because the job writes it on the GUI thread while the hooks may read it on the engine's
  // threads.
  std::atomic<bool> served_ = false;
};

TEST_F(AnsweringTest, CountShowsItsPageAndRepaintsInsideABigFile) {
  // At 2 MiB the file is expected to take more than two reads: the first posts the mark and
  // stalls, and a later one looks whether the mark was served.
  std::string big;
  while (big.size() < (2 << 20)) big += "int x; // a line to fill a big file with\n";
  WriteFile(tree_ + "big.cpp", QByteArray::fromStdString(big));
  Open();
  CountTree({"*.h"});  // an earlier run's rows
  // Leaves the result page, so that page 1 at the first file can only come from the new run.
  Find<QTabWidget>("pcMain")->setCurrentIndex(0);

  std::atomic<int> opens = 0;
  std::atomic<bool> servedBeforeFirstFile = false;
  std::atomic<int> pageAtFirstFile = -1;
  std::atomic<int> rowsAtFirstFile = -1;
  std::atomic<int> reads = 0;
  std::atomic<bool> servedInsideTheFile = false;
  const std::string bigPath = (tree_ + "big.cpp").toStdString();
  fileSystem_.beforeOpen = [&](const std::string&) {
    // Only the first open of the run matters. The counter starts at 0 because it is declared after
    // the earlier run, whose opens are thus not included.
    if (opens++ > 0) return;
    servedBeforeFirstFile = served_.load();
    // Widgets may be touched only on the GUI thread. On another thread both values would stay -1
    // and the checks below would fail, so the first open is expected on the GUI thread.
    if (QThread::currentThread() == qApp->thread()) {
      pageAtFirstFile = Page();
      rowsAtFirstFile = Find<QTableView>("tblResult")->model()->rowCount();
    }
  };
  fileSystem_.beforeRead = [&](const std::string& path, std::int64_t) {
    if (path != bigPath) return;
    // The first read plays the slow disk. Each later read of the same file checks the mark, and
    // one that finds it set is enough, since the window need not repaint after every read.
    if (reads++ == 0) {
      PostMark();
      Stall();
    } else if (served_) {
      servedInsideTheFile = true;
    }
  };
  // The mark waits in the queue when the count starts. Nothing in CountTree before the click runs
  // the event loop, so it can be served ahead of the first file only if the run itself lets the
  // queue be worked off.
  PostMark();
  CountTree({"*.cpp"});
  fileSystem_.beforeOpen = nullptr;
  fileSystem_.beforeRead = nullptr;

  EXPECT_TRUE(servedBeforeFirstFile);
  EXPECT_EQ(pageAtFirstFile, 1);  // "Ergebnis"
  EXPECT_EQ(rowsAtFirstFile, 1);  // only the empty last row
  EXPECT_GT(reads, 2);
  EXPECT_TRUE(servedInsideTheFile);
  // a.cpp, b.cpp, big.cpp and sub/c.cpp, followed by the empty last row.
  EXPECT_EQ(Rows().size(), 5u);
}

TEST_F(AnsweringTest, CountRepaintsWhileItsWalkAdmitsNothing) {
  for (const char* folder : {"leer/a/", "leer/b/", "leer/c/"}) {
    // These files exist to give the walk entries to pass over. The mask used below matches none of
    // them, so no file is opened and any repaint has to come from the walk itself.
    for (int i = 0; i < 20; ++i) WriteFile(tree_ + folder + QString::number(i) + ".txt", "x\n");
  }
  Open();
  std::atomic<int> listings = 0;
  std::atomic<bool> servedDuringTheWalk = false;
  fileSystem_.beforeList = [&](const std::string& path) {
    if (path.find("/leer/") == std::string::npos) return;
    // Works as the read hook of the test before: the first listing under "leer" posts the mark and
    // stalls, and a later one looks for it. This needs at least two listings there, which the
    // three subfolders provide.
    if (listings++ == 0) {
      PostMark();
      Stall();
    } else if (served_) {
      servedDuringTheWalk = true;
    }
  };
  CountTree({"*.php3"});
  fileSystem_.beforeList = nullptr;
  EXPECT_GE(listings, 2);
  EXPECT_TRUE(servedDuringTheWalk);
  // Nothing was admitted, so only the empty last row is left.
  EXPECT_EQ(Rows().size(), 1u);
}

// ---------------------------------------------------------------------------------------------
// Keys

TEST_F(MainWindowTest, FunctionKeysWorkOnEveryPage) {
  Open();
  Find<QLineEdit>("edtDirectory")->setText(tree_);
  Find<QCheckBox>("cbxSearchText")->setChecked(false);
  auto about = std::make_unique<TFAbout>(window_.get());
  window_->SetAboutWindow(about.get());
  auto* pages = Find<QTabWidget>("pcMain");
  for (int page = 0; page < 3; ++page) {
    SCOPED_TRACE(page);
    pages->setCurrentIndex(page);
    pages->currentWidget()->setFocus();
    // The counter runs on over the whole test, so each pass compares against its own starting
    // value.
    const int opened = fileSystem_.opened;
    QTest::keyClick(window_.get(), Qt::Key_F2);
    EXPECT_GT(fileSystem_.opened, opened);
    EXPECT_EQ(Page(), 1);

    // The count has just switched to page 1, so the page under test is selected again before the
    // next key.
    pages->setCurrentIndex(page);
    QTest::keyClick(window_.get(), Qt::Key_F1);
    // Each pass opens the about window once, so the list is one longer than the page index: 1, 2,
    // 3.
    ASSERT_EQ(dialogs_.modals.size(), static_cast<std::size_t>(page + 1));
    EXPECT_EQ(dialogs_.modals.back(), about.get());
  }
  pages->setCurrentIndex(2);
  // F10 comes last because it closes the window, storing the directory on the way.
  QTest::keyClick(window_.get(), Qt::Key_F10);
  EXPECT_FALSE(window_->isVisible());
  EXPECT_EQ(Stored("Pfad"), tree_.toStdString());
}

TEST_F(MainWindowTest, EnterCountsFromAnyControlButAPushButton) {
  Open();
  Find<QLineEdit>("edtDirectory")->setText(tree_);
  Find<QCheckBox>("cbxSearchText")->setChecked(false);
  auto* pages = Find<QTabWidget>("pcMain");
  // Page index and control name. The page is brought to the front first, since a control on a
  // hidden page cannot take the focus.
  const std::pair<int, const char*> controls[] = {{0, "edtDirectory"},   {0, "edtSearchText"},
                                                  {0, "cbxCountSpaces"}, {0, "lbxFileTypes"},
                                                  {1, "tblResult"},      {2, "lbxResult"}};
  for (const auto& [page, name] : controls) {
    SCOPED_TRACE(name);
    pages->setCurrentIndex(page);
    auto* control = Find<QWidget>(name);
    control->setFocus();
    const int opened = fileSystem_.opened;
    QTest::keyClick(control, Qt::Key_Return);
    EXPECT_GT(fileSystem_.opened, opened);
  }
  // An editable combo box in Qt by default inserts its text as a new item on Enter, which would
  // make the count grow after the pass over edtSearchText.
  EXPECT_EQ(Find<QComboBox>("edtSearchText")->count(), 4);  // Enter adds no item

  // Enter on a push button presses that button; Escape does nothing.
  auto about = std::make_unique<TFAbout>(window_.get());
  window_->SetAboutWindow(about.get());
  auto* info = Find<QPushButton>("btnAbout");
  info->setFocus();
  // Taken after the loop: Return on the button and Escape in the edit must both leave it
  // unchanged, so neither starts a count.
  const int opened = fileSystem_.opened;
  QTest::keyClick(info, Qt::Key_Return);
  EXPECT_EQ(dialogs_.modals.size(), 1u);
  QTest::keyClick(Find<QLineEdit>("edtDirectory"), Qt::Key_Escape);
  EXPECT_EQ(fileSystem_.opened, opened);
  EXPECT_TRUE(window_->isVisible());
}

// ---------------------------------------------------------------------------------------------
// Directory choice, about, links

TEST_F(MainWindowTest, DirectoryChoiceKeepsThePathUpToItsLastSlash) {
  Seed("Pfad", "/start");
  Open();
  auto* directory = Find<QLineEdit>("edtDirectory");
  auto* browse = Find<QToolButton>("btnBrowse");
  // One answer per dialog in order: a file in a folder, a cancel, and a file in the root. Cutting
  // after the last slash turns "/Projekte/src/main.cpp" into "/Projekte/src/" and "/liesmich.txt"
  // into "/".
  dialogs_.fileAnswers = {"/Projekte/src/main.cpp", std::nullopt, "/liesmich.txt"};

  browse->click();
  EXPECT_EQ(directory->text(), "/Projekte/src/");
  directory->setText("/getippt/");
  browse->click();  // cancelled
  EXPECT_EQ(directory->text(), "/getippt/");
  Find<QAction>("mniBrowse")->trigger();
  EXPECT_EQ(directory->text(), "/");

  ASSERT_EQ(dialogs_.fileRequests.size(), 3u);
  EXPECT_EQ(dialogs_.fileRequests[0].title, "Wählen Sie ein Verzeichnis");
  EXPECT_EQ(dialogs_.fileRequests[0].fileName, "/start/verzeichnis.dir");
  // Later dialogs reopen at the last confirmed file. Neither the typed "/getippt/" nor the
  // cancelled dialog changes that.
  EXPECT_EQ(dialogs_.fileRequests[1].fileName, "/Projekte/src/main.cpp");
  EXPECT_EQ(dialogs_.fileRequests[2].fileName, "/Projekte/src/main.cpp");
}

// A stored folder whose name the dialog cannot show: it opens in the nearest folder it can, and
// confirming there keeps the stored folder; picking another folder still takes that one.
TEST_F(MainWindowTest, DirectoryChoiceStandsInForAFolderItCannotShow) {
  const std::string tree = tree_.toStdString();
  // The literal is split after "\xe4" because a hex escape takes in every hex digit that follows,
  // and the "d" of the folder name is one.
  const std::string unshown = tree +
                              "sub/b\xe4"
                              "d/";
  std::filesystem::create_directories(unshown);
  Seed("Pfad", unshown);
  Open();
  // The answer equals the name the dialog is opened with, which stands for the user confirming
  // without changing anything.
  dialogs_.fileAnswers = {tree_ + "sub/verzeichnis.dir"};
  Find<QToolButton>("btnBrowse")->click();
  ASSERT_EQ(dialogs_.fileRequests.size(), 1u);
  EXPECT_EQ(dialogs_.fileRequests[0].fileName, tree_ + "sub/verzeichnis.dir");
  // Leaving through the exit button stores the directory, and the bytes must come back as they
  // were, not as the parent folder shown in the dialog.
  Find<QPushButton>("btnExit")->click();
  EXPECT_EQ(Stored("Pfad"), unshown);

  Open();
  // This answer differs from the suggested name, so it counts as a real choice and replaces the
  // stored folder.
  dialogs_.fileAnswers = {tree_ + "verzeichnis.dir"};
  Find<QToolButton>("btnBrowse")->click();
  EXPECT_EQ(Find<QLineEdit>("edtDirectory")->text(), tree_);
  Find<QPushButton>("btnExit")->click();
  EXPECT_EQ(Stored("Pfad"), tree);
  std::filesystem::remove(unshown);  // a name that the temporary folder cannot remove itself
}

TEST_F(MainWindowTest, LinksGoToTheShell) {
  Open();
  Find<QAction>("mniEmail")->trigger();
  Find<QAction>("mniWebsite")->trigger();
  Find<QAction>("mniDownloadUpdate")->trigger();
  // Comparing the whole list also checks that each action makes exactly one call and that they
  // arrive in the order triggered.
  EXPECT_EQ(shell_.calls,
            (std::vector<RecordingShell::Call>{
                {"MailTo:" + EmailAddress(), ""}, {WebsiteAddress(), ""}, {UpdatePage(), ""}}));
}

// ---------------------------------------------------------------------------------------------
// Concatenation

TEST_F(MainWindowTest, ConcatenationJoinsFilesAndKeepsPageAndLabels) {
  Open();
  Find<QLineEdit>("edtDirectory")->setText(tree_);
  Find<QCheckBox>("cbxSearchText")->setChecked(false);
  TickOnly({"*.h"});
  ClickCount();
  // The count of the header fills the captions with real numbers first; otherwise a concatenation
  // that reset them could go unnoticed.
  const std::vector<QString> captions = ResultCaptions();
  Find<QTabWidget>("pcMain")->setCurrentIndex(0);

  const QString output = temp_.path() + "/alles.txt";
  dialogs_.saveAnswers = {output};
  TickOnly({"*.cpp"});
  // Leaves out sub/c.cpp, so that only a.cpp and b.cpp are joined.
  Find<QCheckBox>("cbxSearchSubdirectories")->setChecked(false);
  Find<QAction>("mniConcatenateFiles")->trigger();

  // The joined text has CRLF after each line, whatever the source used: a.cpp is written with bare
  // LF, and b.cpp ends without a line break yet gets one.
  EXPECT_EQ(ReadFile(output), "int a;\r\n// note\r\n\r\nclass A {};\r\nclass B;\r\nclass C;\r\n");
  EXPECT_EQ(Log().front(), "Suche " + tree_.toStdString() + "*.cpp");
  ASSERT_EQ(Rows().size(), 3u);
  EXPECT_EQ(Rows()[1].path, tree_.toStdString() + "b.cpp");
  EXPECT_EQ(Rows()[1].lines, "");
  EXPECT_EQ(Page(), 0);
  EXPECT_EQ(ResultCaptions(), captions);

  // A row holding only a path is echoed with empty numbers.
  Find<QTabWidget>("pcMain")->setCurrentIndex(1);
  // The click goes to the viewport because that is the child widget in which an item view receives
  // its mouse events, and visualRect gives coordinates relative to it.
  auto* table = Find<QTableView>("tblResult");
  QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                    table->visualRect(table->model()->index(0, 0)).center());
  EXPECT_EQ(Status().toStdString(), tree_.toStdString() + "a.cpp ( Zeilen, ,  Zeichen)");
}

TEST_F(MainWindowTest, ConcatenationDialogOpensAsItWasLastLeft) {
  Open();
  Find<QLineEdit>("edtDirectory")->setText(tree_);
  TickOnly({});
  const QString log = temp_.path() + "/log.txt";
  const QString output = temp_.path() + "/out.txt";
  // The three answers serve saving the log, the first concatenation and the cancelled second one.
  // The log and the concatenation share what the dialog remembers, so the second request starts
  // with the log's name.
  dialogs_.saveAnswers = {log, output, std::nullopt};
  Find<QPushButton>("btnSaveLogFile")->click();
  auto* concatenate = Find<QAction>("mniConcatenateFiles");
  concatenate->trigger();
  ClickCount();
  const std::vector<std::string> log_before = Log();
  concatenate->trigger();  // cancelled

  ASSERT_EQ(dialogs_.saveRequests.size(), 3u);
  EXPECT_EQ(dialogs_.saveRequests[1].fileName, log);
  EXPECT_EQ(dialogs_.saveRequests[1].folder, tree_);
  EXPECT_EQ(dialogs_.saveRequests[2].fileName, output);
  // With no mask ticked nothing is joined, but the file is still created: ReadFile would give
  // "<missing>" if it were not there.
  EXPECT_EQ(ReadFile(output), QByteArray());
  // The count in between gave the log fresh entries, so this shows that a cancelled dialog leaves
  // them in place.
  EXPECT_EQ(Log(), log_before);
}

TEST_F(MainWindowTest, ConcatenationErrorShowsTheCode) {
  Open();
  Find<QLineEdit>("edtDirectory")->setText(tree_);
  TickOnly({"*.txt"});
  // The tree has no other .txt file, so the output itself is the only file the mask can admit, and
  // the walk meets it while it is being written.
  const QString output = tree_ + "joined.txt";  // inside the walked tree, matching the mask
  dialogs_.saveAnswers = {output};
  Find<QAction>("mniConcatenateFiles")->trigger();
  EXPECT_EQ(dialogs_.errors, (std::vector<QString>{"E/A-Fehler 32."}));
  EXPECT_EQ(Log().size(), 2u);
}

}  // namespace
}  // namespace tallisk::testing

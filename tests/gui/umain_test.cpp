/*
 * Drives a real main window through its widgets and checks what it shows, stores and passes on.
 * Each test gets a fresh temporary folder with a settings store path and a small source tree; it
 * seeds the store if needed, calls Open(), and then finds controls by object name. Scripted
 * dialogs supply the answers a user would give and record the requests, a recording shell keeps
 * the programs and addresses opened, and a hooked file system counts opened files and can step in
 * during a run. Seeding must come before Open(), because the window reads its settings at
 * start-up.
 */
#include "gui/umain.h"

#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QEnterEvent>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QStatusTipEvent>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <cerrno>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/OrvoTools.h"
#include "core/count_run.h"
#include "core/error_text.h"
#include "gui/uabout.h"
#include "gui/web_links.h"
#include "platform/io_error.h"
#include "platform/posix_file_system.h"
#include "platform/reg_ini_file.h"
#include "platform/reg_store.h"
#include "scripted_dialogs.h"
#include "support/hooked_file_system.h"
#include "support/recording_shell.h"

namespace tallisk {
namespace {

using testing::RecordingShell;
using testing::ScriptedDialogs;

// The status line shows this text whenever no control or menu entry supplies a hint of its own.
const QString kProductHint = QStringLiteral("Drevalk Tallisk Version 1.3");

using testing::HookedFileSystem;

// What a run reports, as the engine hands it over.
class RecorderSink final : public ReportSink {
 public:
  // The entry arrives as a view, so it is copied into a string that outlives the call.
  void AddLogEntry(std::string_view entry) override { entries.emplace_back(entry); }
  void AddResultRow(const ResultRow& row) override { rows.push_back(row); }
  std::vector<std::string> entries;
  std::vector<ResultRow> rows;
};

// Missing parent folders are created first, so a test can name a nested path at once. The file is
// opened without text translation, which keeps the mixed LF and CRLF ends of the sample files as
// given. A failed ASSERT leaves this helper but not the calling test.
void WriteFile(const QString& path, const QByteArray& bytes) {
  QDir().mkpath(QFileInfo(path).path());
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  ASSERT_EQ(file.write(bytes), bytes.size());
}

// A file that cannot be opened gives "<missing>", so a test that expects zero bytes does not pass
// when the file was never written.
QByteArray ReadFile(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Shared setup and access helpers. The helpers that look up controls work on window_, so they need
// an earlier Open(); Seed() and Stored() go to the store file instead and work with or without a
// window.
class MainWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(temp_.isValid());
    // Only the path is set; no store file is created here, so a test that seeds nothing sees a
    // first start.
    store_ = (temp_.path() + "/config/Drevalk/Tallisk.reg").toStdString();
    // The trailing slash matters: file names are appended to tree_ directly, and the paths
    // reported by the window are compared with the same joined text.
    tree_ = temp_.path() + "/Quellen/";
    // Two C++ files and a header at the top, one more C++ file below, and a hidden folder
    // that the walk passes over.
    WriteFile(tree_ + "a.cpp", "int a;\n// note\n\nclass A {};\n");
    // This file has CRLF ends and no line end after its last line, which the concatenation test
    // relies on.
    WriteFile(tree_ + "b.cpp", "class B;\r\nclass C;");
    WriteFile(tree_ + "x.h", "#pragma once\n");
    WriteFile(tree_ + "sub/c.cpp", "  void f();\n");
    WriteFile(tree_ + ".hidden/d.cpp", "class D;\n");
  }

  TFMain& Open() {
    // A second call builds the new window before the assignment destroys the old one. Both use the
    // same store path, so a test closes the first window before it opens the next if it wants the
    // settings carried over.
    window_ = std::make_unique<TFMain>(store_, dialogs_, fileSystem_);
    window_->show();
    QApplication::setActiveWindow(window_.get());
    // Key and focus tests need the window to be active, and activation may arrive some time after
    // show(), so the helper waits for it.
    EXPECT_TRUE(QTest::qWaitForWindowActive(window_.get()));
    return *window_;
  }

  template <typename T>
  T* Find(const char* name) {
    // The search goes through all levels below the window and needs both type and object name to
    // match. A renamed control therefore shows up when the test runs, not when it is compiled.
    T* found = window_->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(found, nullptr) << name;
    return found;
  }

  QString Status() { return Find<QLabel>("pnlStatusBar")->text(); }
  int Page() { return Find<QTabWidget>("pcMain")->currentIndex(); }

  // Seeds a text of the settings section before the window is created.
  void Seed(const char* name, const std::string& value) {
    RegStore store(store_);
    // Together with the section name this is the key "Software\Drevalk\Tallisk" that the
    // wrong-type test opens directly.
    RegIniFile settings(store, "\\Software\\Drevalk");
    settings.WriteString("Tallisk", name, value);
  }

  std::string Stored(const char* name) {
    RegStore store(store_);
    RegIniFile settings(store, "\\Software\\Drevalk");
    // The fallback text separates an entry that was never written from one stored as an empty
    // text.
    return settings.ReadString("Tallisk", name, "<missing>");
  }

  // The File-type list as "mask" or "[x] mask" per entry.
  std::vector<std::string> FileTypes() {
    std::vector<std::string> types;
    auto* list = Find<QListWidget>("lbxFileTypes");
    for (int row = 0; row < list->count(); ++row) {
      const QListWidgetItem* item = list->item(row);
      types.push_back((item->checkState() == Qt::Checked ? "[x] " : "") +
                      item->text().toStdString());
    }
    return types;
  }

  void SetTicked(const char* mask, bool ticked) {
    auto* list = Find<QListWidget>("lbxFileTypes");
    // An exact match keeps "*.h" from also finding "*.htm" and "*.html". If a mask is in the list
    // twice, only the first one is changed.
    const auto items = list->findItems(QString::fromLatin1(mask), Qt::MatchExactly);
    ASSERT_FALSE(items.isEmpty()) << mask;
    items.first()->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
  }

  // Ticks exactly the given masks.
  void TickOnly(std::initializer_list<const char*> masks) {
    auto* list = Find<QListWidget>("lbxFileTypes");
    // Everything is unticked first, so the result does not depend on the ticks from start-up. An
    // empty mask list leaves nothing ticked.
    for (int row = 0; row < list->count(); ++row) list->item(row)->setCheckState(Qt::Unchecked);
    for (const char* mask : masks) SetTicked(mask, true);
  }

  // Reads the log from the view's model, so it holds what the window displays and not what the
  // engine sent.
  std::vector<std::string> Log() {
    std::vector<std::string> entries;
    const QAbstractItemModel* model = Find<QListView>("lbxResult")->model();
    for (int row = 0; row < model->rowCount(); ++row) {
      entries.push_back(model->index(row, 0).data().toString().toStdString());
    }
    return entries;
  }

  // Returns every row of the table model, including the empty row that follows the reported ones.
  // A run over four files thus gives five rows.
  std::vector<ResultRow> Rows() {
    std::vector<ResultRow> rows;
    const QAbstractItemModel* model = Find<QTableView>("tblResult")->model();
    for (int row = 0; row < model->rowCount(); ++row) {
      const auto cell = [&](int column) {
        return model->index(row, column).data().toString().toStdString();
      };
      // The braces fill ResultRow by position, so its fields and the table columns must keep the
      // same order: path, lines, size, characters, hits.
      rows.push_back({cell(0), cell(1), cell(2), cell(3), cell(4)});
    }
    return rows;
  }

  // The order is fixed and tests index into it: 0 is lines, 1 characters, 2 size, 3 files and 4
  // comments.
  std::vector<QString> ResultCaptions() {
    std::vector<QString> captions;
    for (const char* name : {"labResultLines", "labResultCharacters", "labResultSize",
                             "labResultFiles", "labResultComments"}) {
      captions.push_back(Find<QLabel>(name)->text());
    }
    return captions;
  }

  void ClickCount() { Find<QPushButton>("btnCount")->click(); }

  // Sends the pointer into or out of `widget`, as moving the mouse does.
  static void Enter(QWidget* widget) {
    QEnterEvent event(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    // sendEvent delivers at once and does not take ownership, so the event can live on the stack
    // and the status line can be checked straight after the call.
    QApplication::sendEvent(widget, &event);
  }
  static void Leave(QWidget* widget) {
    QEvent event(QEvent::Leave);
    QApplication::sendEvent(widget, &event);
  }

  // The folder is removed when this object is destroyed. It is declared first and so goes last,
  // after the window that works inside it.
  QTemporaryDir temp_;
  std::filesystem::path store_;
  QString tree_;
  ScriptedDialogs dialogs_;
  RecordingShell shell_;
  HookedFileSystem fileSystem_;
  // Declared last so that it is destroyed first: the window uses dialogs_ and fileSystem_ for as
  // long as it lives.
  std::unique_ptr<TFMain> window_;
};

// ---------------------------------------------------------------------------------------------
// Start-up and settings

TEST_F(MainWindowTest, FirstStartShowsTheStoreDefaults) {
  // No Seed() call comes before this, so the store file does not exist yet and the window falls
  // back on its defaults.
  Open();
  EXPECT_EQ(Page(), 0);
  EXPECT_EQ(Find<QLineEdit>("edtDirectory")->text().toStdString(), CurrentDir());
  EXPECT_EQ(Find<QComboBox>("edtSearchText")->currentText(), "class");
  for (const char* box :
       {"cbxSearchText", "cbxSearchSubdirectories", "cbxCountSpaces", "cbxCountComments"}) {
    EXPECT_TRUE(Find<QCheckBox>(box)->isChecked()) << box;
  }
  EXPECT_EQ(FileTypes(),
            (std::vector<std::string>{"[x] *.cpp", "[x] *.h", "*.htm", "*.html", "*.java", "*.pas",
                                      "*.php", "*.php3", "*.pl", "*.txt"}));
  auto* comments = Find<QListWidget>("lbxCommentTypes");
  ASSERT_EQ(comments->count(), 3);
  for (int row = 0; row < 3; ++row) EXPECT_EQ(comments->item(row)->checkState(), Qt::Unchecked);

  const QAbstractItemModel* table = Find<QTableView>("tblResult")->model();
  std::vector<QString> header;
  for (int column = 0; column < table->columnCount(); ++column) {
    header.push_back(table->headerData(column, Qt::Horizontal).toString());
  }
  EXPECT_EQ(header,
            (std::vector<QString>{"Dateiname", "Zeilen", "Größe", "Zeichen", "Suchstring"}));
  // The one row is the empty last row, which is there even before a run has reported anything.
  EXPECT_EQ(table->rowCount(), 1);
  EXPECT_TRUE(Log().empty());
  EXPECT_EQ(ResultCaptions(),
            (std::vector<QString>{"0 Zeilen", "0 Zeichen", "0 Byte", "0 Dateien", "0 Kommentare"}));
  EXPECT_EQ(Status(), kProductHint);
  EXPECT_TRUE(dialogs_.errors.empty());
}

// Changes are made away from the first-start values, since a setting left at its default would
// look the same whether it was restored or not. The comment switch is the exception and must stay
// "1" beside its three unticked neighbours.
TEST_F(MainWindowTest, SettingsSurviveACloseAndANewWindow) {
  Open();
  Find<QLineEdit>("edtDirectory")->setText("/srv/Quellen");
  Find<QComboBox>("edtSearchText")->setEditText("");
  Find<QCheckBox>("cbxSearchText")->setChecked(false);
  Find<QCheckBox>("cbxSearchSubdirectories")->setChecked(false);
  Find<QCheckBox>("cbxCountSpaces")->setChecked(false);
  TickOnly({"*.pas", "*.txt"});
  // The exit button takes the normal closing path, which writes the settings before the window
  // disappears.
  Find<QPushButton>("btnExit")->click();
  EXPECT_FALSE(window_->isVisible());

  EXPECT_EQ(Stored("Pfad"), "/srv/Quellen/");
  EXPECT_EQ(Stored("Zeichenfolge"), "");
  EXPECT_EQ(Stored("Parsen"), "0");
  EXPECT_EQ(Stored("Unterverzeichnisse"), "0");
  EXPECT_EQ(Stored("Kommentare"), "1");
  EXPECT_EQ(Stored("Leerzeilen"), "0");
  // Each mask is followed by a semicolon, the last included. The rebuild needs that ending: an
  // entry without it is dropped on the next start.
  EXPECT_EQ(Stored("Dateitypen"), "*.cpp;*.h;*.htm;*.html;*.java;*.pas;*.php;*.php3;*.pl;*.txt;");
  EXPECT_EQ(Stored("Selected"), "*.pas;*.txt;");

  Open();
  EXPECT_EQ(Find<QLineEdit>("edtDirectory")->text(), "/srv/Quellen/");
  EXPECT_EQ(Find<QComboBox>("edtSearchText")->currentText(), "");
  EXPECT_FALSE(Find<QCheckBox>("cbxSearchText")->isChecked());
  EXPECT_FALSE(Find<QCheckBox>("cbxSearchSubdirectories")->isChecked());
  EXPECT_FALSE(Find<QCheckBox>("cbxCountSpaces")->isChecked());
  EXPECT_TRUE(Find<QCheckBox>("cbxCountComments")->isChecked());
  EXPECT_EQ(FileTypes(),
            (std::vector<std::string>{"*.cpp", "*.h", "*.htm", "*.html", "*.java", "[x] *.pas",
                                      "*.php", "*.php3", "*.pl", "[x] *.txt"}));
}

// An entry stored as an empty text must be told apart from a missing one. A missing list gives the
// ten default masks, this stored empty one gives none.
TEST_F(MainWindowTest, EmptyDirectoryAndEmptyListAreStoredAsSuch) {
  Open();
  Find<QLineEdit>("edtDirectory")->setText("");
  Find<QListWidget>("lbxFileTypes")->clear();
  window_->close();
  EXPECT_EQ(Stored("Pfad"), "/");
  EXPECT_EQ(Stored("Dateitypen"), "");
  EXPECT_EQ(Stored("Selected"), "");
  Open();
  EXPECT_TRUE(FileTypes().empty());
}

// Holds the two stored texts, the full list and the ticked part, and the list the window must
// build from them, in display order.
struct RebuildCase {
  const char* name;
  const char* types;
  const char* selected;
  std::vector<std::string> list;

  friend void PrintTo(const RebuildCase& c, std::ostream* os) { *os << c.name; }
};

class RebuildTest : public MainWindowTest, public ::testing::WithParamInterface<RebuildCase> {};

TEST_P(RebuildTest, FileTypeListComesBackByTheRebuildRules) {
  // Both texts are seeded, even when one is empty, so no default list or default tick can get into
  // the result.
  Seed("Dateitypen", GetParam().types);
  Seed("Selected", GetParam().selected);
  Open();
  EXPECT_EQ(FileTypes(), GetParam().list);
}

// The list text is cut at semicolons and an empty entry ends it, so ";*.a;" yields nothing. A mask
// is ticked if its text occurs anywhere in the selection: "*.html;" contains "*.h", "*.htm" and
// "*.html" but not "*.hpp". Sorting ignores case by comparing upper-case letters: "_" has code 95,
// above "B" with 66, so "_y.x" comes last, where lower-case letters would put it first.
INSTANTIATE_TEST_SUITE_P(
    Store, RebuildTest,
    ::testing::Values(
        RebuildCase{"Control", "*.b;*.a;", "*.a;", {"[x] *.a", "*.b"}},
        RebuildCase{"TickIsASubstringTest",
                    "*.h;*.htm;*.html;*.hpp;",
                    "*.html;",
                    {"[x] *.h", "*.hpp", "[x] *.htm", "[x] *.html"}},
        RebuildCase{
            "Php3TicksPhp", "*.php;*.php3;*.pl;", "*.php3;", {"[x] *.php", "[x] *.php3", "*.pl"}},
        RebuildCase{"LastEntryWithoutSemicolonIsLost", "*.a;*.b", "", {"*.a"}},
        RebuildCase{"LeadingSemicolonRestoresNothing", ";*.a;", "*.a;", {}},
        RebuildCase{"EmptyEntryEndsTheRebuild", "*.a;;*.b;", "", {"*.a"}},
        RebuildCase{"DuplicatesComeBackTwiceAlike", "*.a;*.a;", "*.a;", {"[x] *.a", "[x] *.a"}},
        RebuildCase{"SelectionOutsideTheListAddsNothing", "*.a;", "*.z;", {"*.a"}},
        RebuildCase{
            "SortedCaseInsensitively", "b.x;_y.x;A.x;a.x;", "", {"A.x", "a.x", "b.x", "_y.x"}}),
    [](const auto& info) { return std::string(info.param.name); });

struct SwitchCase {
  const char* name;
  const char* stored;
  bool ticked;

  friend void PrintTo(const SwitchCase& c, std::ostream* os) { *os << c.name; }
};

// Adds the stored text as a parameter to the window fixture, so each case runs in its own folder
// with its own store.
class SwitchTest : public MainWindowTest, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(SwitchTest, SwitchTextIsReadAsANumber) {
  Seed("Parsen", GetParam().stored);
  Open();
  EXPECT_EQ(Find<QCheckBox>("cbxSearchText")->isChecked(), GetParam().ticked);
}

// Any number other than zero ticks the box, negative and "$" hexadecimal ones included. Texts that
// are no number, the empty one too, leave the default, which is ticked.
INSTANTIATE_TEST_SUITE_P(
    Store, SwitchTest,
    ::testing::Values(SwitchCase{"Zero", "0", false}, SwitchCase{"One", "1", true},
                      SwitchCase{"Two", "2", true}, SwitchCase{"MinusOne", "-1", true},
                      SwitchCase{"Hex", "$10", true}, SwitchCase{"HexZero", "$0", false},
                      SwitchCase{"Empty", "", true}, SwitchCase{"Word", "ja", true}),
    [](const auto& info) { return std::string(info.param.name); });

// Loading stops at the first entry of the wrong type and keeps what was read so far. Settings and
// start-up steps after it do not happen, which is why the table headers and the hint display are
// missing too.
TEST_F(MainWindowTest, WrongTypeStopsLoadingWhereItStands) {
  Seed("Pfad", "/gespeichert/");
  Seed("Zeichenfolge", "unit");
  Seed("Unterverzeichnisse", "0");
  {
    // Seed() can write only text, so this entry goes through the store itself. The inner block
    // ends the store object before the window opens the same file.
    RegStore store(store_);
    RegKey key{};
    ASSERT_EQ(store.CreateKeyEx(HKEY_CURRENT_USER, "Software\\Drevalk\\Tallisk", &key),
              ERROR_SUCCESS);
    const std::uint8_t one[4] = {1, 0, 0, 0};
    ASSERT_EQ(store.SetValueEx(key, "Parsen", REG_DWORD, one, 4), ERROR_SUCCESS);
    store.CloseKey(key);
  }
  Open();

  EXPECT_EQ(dialogs_.errors, (std::vector<QString>{"Ungültiger Datentyp für 'Parsen'"}));
  // Read before the error.
  EXPECT_EQ(Find<QLineEdit>("edtDirectory")->text(), "/gespeichert/");
  EXPECT_EQ(Find<QComboBox>("edtSearchText")->currentText(), "unit");
  // From the error on, the window definition's values.
  EXPECT_FALSE(Find<QCheckBox>("cbxSearchText")->isChecked());
  // The seeded value was "0", so a ticked box shows that this entry was not read.
  EXPECT_TRUE(Find<QCheckBox>("cbxSearchSubdirectories")->isChecked());
  EXPECT_EQ(FileTypes(), (std::vector<std::string>{"*.cpp", "*.h", "*.htm", "*.html", "*.java",
                                                   "*.pas", "*.php", "*.txt"}));
  EXPECT_EQ(Find<QTableView>("tblResult")->model()->headerData(0, Qt::Horizontal).toString(), "");
  // No hint display: the status line stays empty, also when the pointer moves.
  EXPECT_EQ(Status(), "");
  Enter(Find<QLineEdit>("edtDirectory"));
  EXPECT_EQ(Status(), "");
  // The directory dialog keeps its definition's name.
  dialogs_.fileAnswers.push_back(std::nullopt);
  Find<QToolButton>("btnBrowse")->click();
  // The path read from the store is not carried into the dialog here; it would otherwise start
  // with "/gespeichert/", as the directory-choice test shows for a normal start.
  EXPECT_EQ(dialogs_.fileRequests.at(0).fileName, "/verzeichnis.dir");
}

// A file that cannot be parsed is left as it is. The window starts without an error box, closes
// normally and writes nothing, so the contents stay available for repair by hand.
TEST_F(MainWindowTest, DamagedStoreIsNeitherReadNorWritten) {
  const QByteArray damaged = "this is no registry export\n[unclosed\n";
  WriteFile(QString::fromStdString(store_.string()), damaged);
  Open();
  EXPECT_TRUE(dialogs_.errors.empty());
  EXPECT_EQ(Find<QLineEdit>("edtDirectory")->text(), "/");
  EXPECT_EQ(Find<QComboBox>("edtSearchText")->currentText(), "class");
  EXPECT_FALSE(Find<QCheckBox>("cbxSearchText")->isChecked());
  EXPECT_TRUE(Find<QCheckBox>("cbxCountSpaces")->isChecked());
  // The empty list and the path "/" differ from a first start, which shows the default masks and
  // the current directory.
  EXPECT_TRUE(FileTypes().empty());
  EXPECT_EQ(Find<QTableView>("tblResult")->model()->headerData(0, Qt::Horizontal).toString(),
            "Dateiname");
  EXPECT_EQ(Status(), kProductHint);

  window_->close();
  EXPECT_FALSE(window_->isVisible());
  EXPECT_TRUE(dialogs_.errors.empty());
  EXPECT_EQ(ReadFile(QString::fromStdString(store_.string())), damaged);
}

TEST_F(MainWindowTest, FailedWriteKeepsTheWindowOpen) {
  Seed("Pfad", "/alt/");
  const QString lock = QString::fromStdString(store_.string()) + ".lock";
  // Seeding may have left a lock file here, and mkpath cannot create a directory over a file.
  QFile::remove(lock);
  ASSERT_TRUE(QDir().mkpath(lock));  // the store cannot be locked for writing any more
  Open();
  Find<QLineEdit>("edtDirectory")->setText("/neu/");

  // close() returns false when the window refuses, and the window must stay visible, so the new
  // path can be saved on a later try.
  EXPECT_FALSE(window_->close());
  EXPECT_TRUE(window_->isVisible());
  EXPECT_EQ(dialogs_.errors, (std::vector<QString>{"Fehler beim Setzen der Daten für 'Pfad'"}));

  ASSERT_TRUE(QDir(lock).removeRecursively());
  EXPECT_TRUE(window_->close());
  // The second close() writes the value typed before the failed one, so the failure has not reset
  // the field.
  EXPECT_EQ(Stored("Pfad"), "/neu/");
}

TEST_F(MainWindowTest, WindowIsFixedAndEveryCaptionFits) {
  Open();
  // Equal minimum and maximum sizes mean that the user cannot resize the window, so a caption that
  // does not fit could not be uncovered by enlarging it.
  EXPECT_EQ(window_->minimumSize(), window_->maximumSize());
  for (auto* pages = Find<QTabWidget>("pcMain");
       QWidget * page : {pages->widget(0), pages->widget(1), pages->widget(2)}) {
    // Controls on a page that is not current count as invisible and are skipped below, so each
    // page is brought to the front in turn.
    pages->setCurrentWidget(page);
    for (QWidget* control : window_->findChildren<QWidget*>()) {
      if (!qobject_cast<QLabel*>(control) && !qobject_cast<QAbstractButton*>(control)) continue;
      // The status label is left out because its text changes with each hint and echo and may be
      // longer than the label.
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
    // The key goes to whichever control has the focus at that moment, so each step starts where
    // the previous one ended. The start control itself is not in the list.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    order.push_back(QApplication::focusWidget()->objectName().toStdString());
  }
  EXPECT_EQ(order, (std::vector<std::string>{
                       "cbxSearchText", "edtSearchText", "cbxSearchSubdirectories",
                       "cbxCountSpaces", "lbxFileTypes", "cbxCountComments", "btnNewFileType",
                       "btnDeleteFileType", "lbxCommentTypes", "btnAbout", "btnExit", "btnCount"}));
}

// ---------------------------------------------------------------------------------------------
// Count

TEST_F(MainWindowTest, CountShowsWhatTheEngineReports) {
  // The same count runs twice, once through the window and once by calling the engine directly,
  // and the two results are compared. This ties the window to the engine's report and not to texts
  // copied into the test.
  Open();
  Find<QLineEdit>("edtDirectory")->setText(tree_);
  Find<QComboBox>("edtSearchText")->setEditText("class");
  Find<QListWidget>("lbxCommentTypes")->item(1)->setCheckState(Qt::Checked);
  TickOnly({"*.cpp", "*.h"});
  // Starting from page 2 makes sure that the switch to page 1 is caused by the run.
  Find<QTabWidget>("pcMain")->setCurrentIndex(2);
  ClickCount();

  // Only the options that the test sets in the window are set here. The others keep the defaults
  // of RunOptions, which must agree with the boxes left at their start values for the comparison
  // to hold.
  RunOptions options;
  options.directory = tree_.toStdString();
  options.fileTypes = {"*.cpp", "*.h"};
  options.searchEnabled = true;
  options.searchText = "class";
  // The second flag matches item(1), ticked above, so the order of the comment list and of these
  // flags must stay the same.
  options.count.commentKinds = {false, true, false};
  RecorderSink expected;
  PosixFileSystem fs;
  const CountSummary summary = RunCount(fs, expected, options);

  EXPECT_EQ(Page(), 1);
  EXPECT_EQ(Log(), expected.entries);
  EXPECT_EQ(Log().front(), "Suche " + tree_.toStdString() + "*.cpp");
  // The window keeps an empty row after the reported ones; the engine does not send it, so it is
  // added for the comparison.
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
  // The four files are a.cpp, b.cpp, sub/c.cpp and x.h. The word "class" occurs once in a.cpp and
  // twice in b.cpp, giving the 3 in the message; .hidden/d.cpp holds one more and would make it 4
  // if it were walked.
  EXPECT_EQ(ResultCaptions()[3], "4 Dateien");
  EXPECT_EQ(dialogs_.messages,
            (std::vector<QString>{"Die Zeichenfolge \"class\" wurde 3 mal gezählt!"}));
}

TEST_F(MainWindowTest, CountWithoutSearchShowsNoMessage) {
  Open();
  Find<QLineEdit>("edtDirectory")->setText(tree_);
  Find<QCheckBox>("cbxSearchText")->setChecked(false);
  // With no mask ticked there is no search heading, so the summary is the first log entry.
  TickOnly({});
  ClickCount();
  EXPECT_EQ(Log().front(), "Zusammenfassung:");
  // The start caption is "0 Byte", so this form shows that the run has written the label even
  // though nothing was counted.
  EXPECT_EQ(ResultCaptions()[2], " 0.00 Byte");
  EXPECT_TRUE(dialogs_.messages.empty());
}

TEST_F(MainWindowTest, SecondRunShowsOnlyItsOwnRows) {
  Open();
  Find<QLineEdit>("edtDirectory")->setText(tree_);
  TickOnly({"*.cpp", "*.h"});
  ClickCount();
  // Four files and the empty last row make five; the second run finds only x.h and must shrink the
  // table to two.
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
  // The hook is called before a file is opened. Throwing for b.cpp lets a.cpp finish first, so the
  // run breaks off with one file already reported.
  fileSystem_.beforeOpen = [](const std::string& path) {
    if (path.ends_with("b.cpp")) throw IoError(5);
  };
  ClickCount();

  EXPECT_EQ(
      dialogs_.errors,
      (std::vector<QString>{QString::fromStdString(ErrorBoxText(IoError::IoErrorMessage(5)))}));
  ASSERT_EQ(Log().size(), 3u);
  // rfind with position 0 looks only at the start of the entry, so this checks that the third
  // entry begins with the path of a.cpp.
  EXPECT_EQ(Log()[2].rfind(tree_.toStdString() + "a.cpp (", 0), 0u);
  ASSERT_EQ(Rows().size(), 2u);
  EXPECT_EQ(Rows()[0].path, tree_.toStdString() + "a.cpp");
  // The labels are filled from the summary at the end of a run, so they keep their start text when
  // the run breaks off.
  EXPECT_EQ(ResultCaptions()[0], "0 Zeilen");
  EXPECT_TRUE(dialogs_.messages.empty());
}

TEST_F(MainWindowTest, InputDuringARunIsDropped) {
  Open();
  Find<QLineEdit>("edtDirectory")->setText(tree_);
  TickOnly({"*.cpp"});
  // Without a search there is no result message at the end, so the run shows no box that could get
  // in the way of the input checks.
  Find<QCheckBox>("cbxSearchText")->setChecked(false);
  auto* count = Find<QPushButton>("btnCount");
  auto* about = Find<QPushButton>("btnAbout");
  // Starts as true so that the false expected later can only come from the close() call inside the
  // hook.
  bool closed = true;
  fileSystem_.beforeOpen = [&](const std::string&) {
    // The input is sent once, while the first file is being opened; without this test each of the
    // three files would trigger it again.
    if (fileSystem_.opened != 1) return;
    QTest::keyClick(window_.get(), Qt::Key_F2);
    QTest::keyClick(window_.get(), Qt::Key_F10);
    QTest::mouseClick(count, Qt::LeftButton);
    closed = window_->close();
    // Queued input, as a busy window finds it waiting once the run is over.
    QCoreApplication::postEvent(
        about, new QMouseEvent(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5),
                               Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
    // postEvent takes ownership of the event and deletes it after delivery, which is why these are
    // made with new, unlike the stack events sent directly.
    QCoreApplication::postEvent(
        about, new QMouseEvent(QEvent::MouseButtonRelease, QPointF(5, 5), QPointF(5, 5),
                               Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
    QCoreApplication::postEvent(window_.get(),
                                new QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier));
  };
  // With an about window in place, a click or key that got through would leave an entry in
  // dialogs_.modals.
  window_->SetAboutWindow(new TFAbout(window_.get()));
  ClickCount();
  // Delivers whatever is still queued, so input that was merely delayed would act here, before the
  // checks.
  QCoreApplication::processEvents();

  EXPECT_FALSE(closed);
  EXPECT_TRUE(window_->isVisible());
  EXPECT_EQ(fileSystem_.opened, 3);  // one run over three files, no second one
  EXPECT_TRUE(dialogs_.modals.empty());
  // Nothing was stored, so the close() made during the run stopped before the settings were
  // written.
  EXPECT_EQ(Stored("Pfad"), "<missing>");
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);

  // Input acts again once the run is over.
  fileSystem_.beforeOpen = nullptr;
  QTest::keyClick(window_.get(), Qt::Key_F2);
  // A second run over the same three files takes the counter from 3 to 6, which shows that the
  // keys work again.
  EXPECT_EQ(fileSystem_.opened, 6);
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
    // The counter grows over the whole test, so each pass compares with its own starting value.
    const int opened = fileSystem_.opened;
    QTest::keyClick(window_.get(), Qt::Key_F2);
    EXPECT_GT(fileSystem_.opened, opened);
    EXPECT_EQ(Page(), 1);

    // F2 has just moved the window to page 1, so the page is set again before F1 is tried on it.
    pages->setCurrentIndex(page);
    QTest::keyClick(window_.get(), Qt::Key_F1);
    // One more dialog is expected on each pass, giving 1, 2 and 3 for pages 0, 1 and 2.
    ASSERT_EQ(dialogs_.modals.size(), static_cast<std::size_t>(page + 1));
    EXPECT_EQ(dialogs_.modals.back(), about.get());
  }
  pages->setCurrentIndex(2);
  QTest::keyClick(window_.get(), Qt::Key_F10);
  EXPECT_FALSE(window_->isVisible());
  // F10 closes the window the normal way, so the typed directory must be in the store afterwards.
  EXPECT_EQ(Stored("Pfad"), tree_.toStdString());
}

TEST_F(MainWindowTest, EnterCountsFromAnyControlButAPushButton) {
  Open();
  Find<QLineEdit>("edtDirectory")->setText(tree_);
  Find<QCheckBox>("cbxSearchText")->setChecked(false);
  auto* pages = Find<QTabWidget>("pcMain");
  // Each control is listed with the page that holds it. The page has to be current before the
  // control can take the focus, and every count moves the window to page 1.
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
  EXPECT_EQ(Find<QComboBox>("edtSearchText")->count(), 4);  // Enter adds no item

  // Enter on a push button presses that button; Escape does nothing.
  auto about = std::make_unique<TFAbout>(window_.get());
  window_->SetAboutWindow(about.get());
  auto* info = Find<QPushButton>("btnAbout");
  info->setFocus();
  // Taken after the loop, so the last check shows that neither Enter on the button nor Escape has
  // started a count.
  const int opened = fileSystem_.opened;
  QTest::keyClick(info, Qt::Key_Return);
  EXPECT_EQ(dialogs_.modals.size(), 1u);
  QTest::keyClick(Find<QLineEdit>("edtDirectory"), Qt::Key_Escape);
  EXPECT_EQ(fileSystem_.opened, opened);
  EXPECT_TRUE(window_->isVisible());
}

// ---------------------------------------------------------------------------------------------
// Status line

TEST_F(MainWindowTest, StatusLineFollowsTheCurrentHint) {
  Open();
  auto* directory = Find<QLineEdit>("edtDirectory");
  EXPECT_EQ(directory->toolTip(), "Dieses Verzeichnis wird durchsucht");
  Enter(directory);
  EXPECT_EQ(Status(), "Dieses Verzeichnis wird durchsucht");
  Leave(directory);
  // This label has no hint of its own, so the product text comes back.
  Enter(Find<QLabel>("labDirectory"));
  EXPECT_EQ(Status(), kProductHint);

  // Only the part after the first "|" counts.
  directory->setStatusTip("Kurz|Lang|Mehr");
  Enter(directory);
  EXPECT_EQ(Status(), "Lang|Mehr");
  Leave(directory);

  // Menu entries: the highlighted entry's hint, the product text when the menu closes.
  auto* file = Find<QMenu>("mnuFile");
  file->popup(window_->mapToGlobal(QPoint(0, 0)));
  // The menu must be on screen before an entry is highlighted, as the hint follows the entry
  // highlighted in an open menu.
  ASSERT_TRUE(QTest::qWaitForWindowExposed(file));
  file->setActiveAction(Find<QAction>("mniCount"));
  EXPECT_EQ(Status(), "Ergebnis berechnen");
  file->hide();
  EXPECT_EQ(Status(), kProductHint);

  // Controls of other windows, such as the about window, count too.
  QWidget other;
  // The widget belongs to a separate top-level window and is deleted with it at the end of the
  // test. Its hint has no "|", so the whole text is shown.
  auto* link = new QWidget(&other);
  link->setStatusTip("Senden Sie uns eine Nachricht");
  Enter(link);
  EXPECT_EQ(Status(), "Senden Sie uns eine Nachricht");
}

TEST_F(MainWindowTest, EchoesStayUntilTheHintChanges) {
  Open();
  Find<QLineEdit>("edtDirectory")->setText(tree_);
  Find<QCheckBox>("cbxSearchText")->setChecked(false);
  TickOnly({"*.h"});
  ClickCount();
  auto* table = Find<QTableView>("tblResult");
  const auto clickRow = [table](int row) {
    // Item views take mouse input on their viewport, and visualRect gives positions in the same
    // coordinates, so the click lands in the middle of the cell.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                      table->visualRect(table->model()->index(row, 1)).center());
  };
  clickRow(0);
  const std::string echo = tree_.toStdString() + "x.h (" + Rows()[0].lines + " Zeilen, " +
                           Rows()[0].size + ", " + Rows()[0].chars + " Zeichen)";
  EXPECT_EQ(Status().toStdString(), echo);
  clickRow(1);  // the empty last row
  // The empty last row has nothing to echo, so the text of the previous click stays.
  EXPECT_EQ(Status().toStdString(), echo);
  // The echo stays while the hint stays what it was; a new hint replaces it.
  auto* lines = Find<QLabel>("labResultLines");
  Enter(lines);
  EXPECT_EQ(Status(), "Ergebnis der Berechnung: Gefundene Zeilen");
  clickRow(0);
  // The pointer enters the label whose hint is already the current one. That is no change, so the
  // echo of the row clicked in between is kept.
  Enter(lines);
  EXPECT_EQ(Status().toStdString(), echo);
  Leave(lines);
  EXPECT_EQ(Status(), kProductHint);

  Find<QTabWidget>("pcMain")->setCurrentIndex(2);
  auto* log = Find<QListView>("lbxResult");
  const auto clickLine = [log](int row) {
    QTest::mouseClick(log->viewport(), Qt::LeftButton, {},
                      log->visualRect(log->model()->index(row, 0)).center());
  };
  clickLine(0);
  EXPECT_EQ(Status().toStdString(), "Suche " + tree_.toStdString() + "*.h");
  clickLine(1);
  // An empty log entry is echoed as an empty text, unlike the empty table row, which leaves the
  // line as it was.
  EXPECT_EQ(Status(), "");
  clickLine(0);
  EXPECT_EQ(Status().toStdString(), "Suche " + tree_.toStdString() + "*.h");
}

TEST_F(MainWindowTest, ClickIntoAnEmptyLogChangesNothing) {
  Open();
  Find<QTabWidget>("pcMain")->setCurrentIndex(2);
  // The log has no entries yet, so the click hits no line and must not clear the hint.
  QTest::mouseClick(Find<QListView>("lbxResult")->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
  EXPECT_EQ(Status(), kProductHint);
}

// ---------------------------------------------------------------------------------------------
// Directory choice, about, links

TEST_F(MainWindowTest, DirectoryChoiceKeepsThePathUpToItsLastSlash) {
  // Seeded without a trailing slash; the first dialog request below shows that the slash is added
  // before the file name is joined on.
  Seed("Pfad", "/start");
  Open();
  auto* directory = Find<QLineEdit>("edtDirectory");
  auto* browse = Find<QToolButton>("btnBrowse");
  // The answers are used in order: a file in a folder, a cancel, and a file in the root, whose
  // path up to the last slash is just "/".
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
  // The dialog opens with the file chosen last. Neither the path typed in between nor the
  // cancelled second dialog changes that, so the third request has the same name.
  EXPECT_EQ(dialogs_.fileRequests[1].fileName, "/Projekte/src/main.cpp");
  EXPECT_EQ(dialogs_.fileRequests[2].fileName, "/Projekte/src/main.cpp");
}

TEST_F(MainWindowTest, LinksGoToTheShell) {
  Open();
  Find<QAction>("mniEmail")->trigger();
  Find<QAction>("mniWebsite")->trigger();
  Find<QAction>("mniDownloadUpdate")->trigger();
  // The expected addresses come from the same functions the program provides, so a changed address
  // needs no change here. The second text of each call stays empty because no argument is passed.
  EXPECT_EQ(shell_.calls,
            (std::vector<RecordingShell::Call>{
                {"MailTo:" + EmailAddress(), ""}, {WebsiteAddress(), ""}, {UpdatePage(), ""}}));
}

// ---------------------------------------------------------------------------------------------
// Log file

TEST_F(MainWindowTest, SavedLogHoldsEveryEntryWithCrLfAndOpensInTheEditor) {
  Open();
  Find<QLineEdit>("edtDirectory")->setText(tree_);
  TickOnly({"*.h"});
  ClickCount();
  // The folder name holds a blank, so the check on the editor call shows that the path is handed
  // over whole and not split.
  const QString first = temp_.path() + "/mit Blank/Verzeichnis.txt";
  const QString second = temp_.path() + "/anders.log";
  QDir().mkpath(temp_.path() + "/mit Blank");
  dialogs_.saveAnswers = {first, second};
  Find<QPushButton>("btnSaveLogFile")->click();
  Find<QAction>("mniSaveLogFile")->trigger();

  QByteArray expected;
  // Each entry is followed by CRLF, the last one too, so the file ends with a line end.
  for (const std::string& entry : Log()) expected += QByteArray::fromStdString(entry) + "\r\n";
  EXPECT_EQ(ReadFile(first), expected);
  EXPECT_EQ(ReadFile(second), expected);
  EXPECT_EQ(shell_.calls, (std::vector<RecordingShell::Call>{{"notepad", first.toStdString()},
                                                             {"notepad", second.toStdString()}}));
  // The dialog offers the default name in the typed folder every time.
  ASSERT_EQ(dialogs_.saveRequests.size(), 2u);
  for (const auto& request : dialogs_.saveRequests) {
    // The second request still has the default name although the first log was saved under another
    // path. The concatenation dialog behaves differently and opens with the name used last.
    EXPECT_EQ(request.fileName, "Verzeichnis.txt");
    EXPECT_EQ(request.folder, tree_);
  }
}

TEST_F(MainWindowTest, EmptyLogSavesZeroBytes) {
  Open();
  const QString path = temp_.path() + "/leer.txt";
  // Old content makes sure that saving an empty log cuts the file to zero bytes and does not skip
  // the write; the editor is opened all the same.
  WriteFile(path, "old content");
  dialogs_.saveAnswers = {path};
  Find<QPushButton>("btnSaveLogFile")->click();
  EXPECT_EQ(ReadFile(path), QByteArray());
  EXPECT_EQ(shell_.calls.size(), 1u);
}

TEST_F(MainWindowTest, FailedOrCancelledSaveOpensNothing) {
  Open();
  // The folder "fehlt" is not created, so creating the file fails with ENOENT, whose system text
  // ends the message.
  const QString path = temp_.path() + "/fehlt/Verzeichnis.txt";
  dialogs_.saveAnswers = {path, std::nullopt};
  Find<QPushButton>("btnSaveLogFile")->click();
  Find<QPushButton>("btnSaveLogFile")->click();
  // Two clicks give a single error: it belongs to the first one, as the cancelled second save
  // reports nothing.
  EXPECT_EQ(dialogs_.errors,
            (std::vector<QString>{"Datei \"" + path + "\" kann nicht erstellt werden. " +
                                  QString::fromLocal8Bit(std::strerror(ENOENT)) + "."}));
  EXPECT_FALSE(QFile::exists(path));
  EXPECT_TRUE(shell_.calls.empty());
}

// ---------------------------------------------------------------------------------------------
// Concatenation

TEST_F(MainWindowTest, ConcatenationJoinsFilesAndKeepsPageAndLabels) {
  Open();
  Find<QLineEdit>("edtDirectory")->setText(tree_);
  Find<QCheckBox>("cbxSearchText")->setChecked(false);
  TickOnly({"*.h"});
  ClickCount();
  // The captions of this count over x.h are kept to show that the later concatenation leaves the
  // labels alone.
  const std::vector<QString> captions = ResultCaptions();
  Find<QTabWidget>("pcMain")->setCurrentIndex(0);

  const QString output = temp_.path() + "/alles.txt";
  dialogs_.saveAnswers = {output};
  TickOnly({"*.cpp"});
  Find<QCheckBox>("cbxSearchSubdirectories")->setChecked(false);
  Find<QAction>("mniConcatenateFiles")->trigger();

  // LF ends are written as CRLF, and the last line of b.cpp gets the line end it lacks in the
  // source. The text of sub/c.cpp is missing because subdirectories are switched off.
  EXPECT_EQ(ReadFile(output), "int a;\r\n// note\r\n\r\nclass A {};\r\nclass B;\r\nclass C;\r\n");
  EXPECT_EQ(Log().front(), "Suche " + tree_.toStdString() + "*.cpp");
  ASSERT_EQ(Rows().size(), 3u);
  EXPECT_EQ(Rows()[1].path, tree_.toStdString() + "b.cpp");
  // Concatenation reports a path without numbers, so the remaining cells of the row are empty.
  EXPECT_EQ(Rows()[1].lines, "");
  EXPECT_EQ(Page(), 0);
  EXPECT_EQ(ResultCaptions(), captions);

  // A row holding only a path is echoed with empty numbers.
  Find<QTabWidget>("pcMain")->setCurrentIndex(1);
  auto* table = Find<QTableView>("tblResult");
  QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                    table->visualRect(table->model()->index(0, 0)).center());
  // The echo keeps its fixed parts around the empty cells: path, " (", nothing, " Zeilen, ",
  // nothing, ", ", nothing, " Zeichen)". That gives the two blanks before "Zeichen".
  EXPECT_EQ(Status().toStdString(), tree_.toStdString() + "a.cpp ( Zeilen, ,  Zeichen)");
}

TEST_F(MainWindowTest, ConcatenationDialogOpensAsItWasLastLeft) {
  Open();
  Find<QLineEdit>("edtDirectory")->setText(tree_);
  TickOnly({});
  const QString log = temp_.path() + "/log.txt";
  const QString output = temp_.path() + "/out.txt";
  // The answers serve both dialogs in the order they open: the log save, the first concatenation
  // and the cancelled second one.
  dialogs_.saveAnswers = {log, output, std::nullopt};
  Find<QPushButton>("btnSaveLogFile")->click();
  auto* concatenate = Find<QAction>("mniConcatenateFiles");
  concatenate->trigger();
  ClickCount();
  const std::vector<std::string> log_before = Log();
  concatenate->trigger();  // cancelled

  ASSERT_EQ(dialogs_.saveRequests.size(), 3u);
  // The concatenation dialog starts with the name last used in a save dialog, here that of the
  // log, and afterwards with its own last output.
  EXPECT_EQ(dialogs_.saveRequests[1].fileName, log);
  EXPECT_EQ(dialogs_.saveRequests[1].folder, tree_);
  EXPECT_EQ(dialogs_.saveRequests[2].fileName, output);
  // With no mask ticked no file is joined, yet the chosen output file is created, with zero bytes.
  EXPECT_EQ(ReadFile(output), QByteArray());
  // The count in between has filled the log; a cancelled dialog must leave those entries in place
  // and not clear them for a run that does not start.
  EXPECT_EQ(Log(), log_before);
}

TEST_F(MainWindowTest, ConcatenationErrorShowsTheCode) {
  Open();
  Find<QLineEdit>("edtDirectory")->setText(tree_);
  TickOnly({"*.txt"});
  // The tree has no other "*.txt" file, so the output itself is the only match. The walk finds it
  // while it is being written, and the run ends with the error below.
  const QString output = tree_ + "joined.txt";  // inside the walked tree, matching the mask
  dialogs_.saveAnswers = {output};
  Find<QAction>("mniConcatenateFiles")->trigger();
  EXPECT_EQ(dialogs_.errors, (std::vector<QString>{"E/A-Fehler 32."}));
  // Both entries come from the start of the search; no entry for a joined file follows them.
  EXPECT_EQ(Log().size(), 2u);
}

// ---------------------------------------------------------------------------------------------
// File-type list editing

struct NewTypeCase {
  const char* name;
  std::optional<QString> answer;
  bool added;

  // Names the case in test listings, instead of the bytes of the object.
  friend void PrintTo(const NewTypeCase& c, std::ostream* os) { *os << c.name; }
};

class NewTypeTest : public MainWindowTest, public ::testing::WithParamInterface<NewTypeCase> {};

TEST_P(NewTypeTest, AddsThreeToSixBytesOnly) {
  Open();
  const std::vector<std::string> before = FileTypes();
  // An answer of std::nullopt stands for a cancelled dialog, which is a different case from an
  // empty text that was confirmed.
  dialogs_.inputAnswers = {GetParam().answer};
  Find<QPushButton>("btnNewFileType")->click();

  ASSERT_EQ(dialogs_.queries.size(), 1u);
  EXPECT_EQ(dialogs_.queries[0].caption, "Neuer Dateityp");
  EXPECT_EQ(dialogs_.queries[0].prompt, "Neuer Dateityp:");
  EXPECT_EQ(dialogs_.queries[0].text, "*.*");
  std::vector<std::string> expected = before;
  // The mask is added without the "[x] " prefix, so a new entry that came in ticked would fail the
  // comparison.
  if (GetParam().added) expected.push_back(GetParam().answer->toStdString());
  std::vector<std::string> after = FileTypes();
  // Both lists are sorted the same way, which leaves position out of this test but still counts
  // duplicates. The place of a new entry has a test of its own.
  std::sort(expected.begin(), expected.end());
  std::sort(after.begin(), after.end());
  EXPECT_EQ(after, expected);
}

// The limits count UTF-8 bytes, not characters: "*.äö" has four characters but 2 + 2 + 2 = 6 bytes
// and is accepted, while one more letter makes 7 and is refused. Blanks are kept and counted, a
// text without "*." is accepted, and so is a mask that is already in the list.
INSTANTIATE_TEST_SUITE_P(
    Editing, NewTypeTest,
    ::testing::Values(NewTypeCase{"ThreeBytes", "*.c", true},
                      NewTypeCase{"SixBytes", "*.html", true}, NewTypeCase{"TwoBytes", "*.", false},
                      NewTypeCase{"SevenBytes", "*.class", false}, NewTypeCase{"Empty", "", false},
                      NewTypeCase{"NoMask", "abc", true}, NewTypeCase{"Blanks", " *.x ", true},
                      NewTypeCase{"SixBytesOfUmlauts", "*.äö", true},
                      NewTypeCase{"SevenBytesOfUmlauts", "*.äöx", false},
                      NewTypeCase{"Duplicate", "*.cpp", true},
                      NewTypeCase{"Cancelled", std::nullopt, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainWindowTest, NewEntryLandsUntickedAtItsSortedPlace) {
  Open();
  dialogs_.inputAnswers = {"*.HPP", "*.cpp"};
  Find<QPushButton>("btnNewFileType")->click();
  Find<QPushButton>("btnNewFileType")->click();
  // Case is ignored in the order, so "*.HPP" lands between "*.h" and "*.htm"; by plain character
  // codes the capital would put it first. The second "*.cpp" goes after the existing ticked one
  // and stays unticked itself.
  EXPECT_EQ(FileTypes(),
            (std::vector<std::string>{"[x] *.cpp", "*.cpp", "[x] *.h", "*.HPP", "*.htm", "*.html",
                                      "*.java", "*.pas", "*.php", "*.php3", "*.pl", "*.txt"}));
}

TEST_F(MainWindowTest, DeleteRemovesTheSelectedEntryOnly) {
  Open();
  auto* list = Find<QListWidget>("lbxFileTypes");
  auto* remove = Find<QPushButton>("btnDeleteFileType");
  remove->click();  // nothing selected
  EXPECT_EQ(list->count(), 10);

  QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                    list->visualItemRect(list->item(0)).center());  // "*.cpp", ticked
  remove->click();
  // Deleting must not pass the selection on to the next entry, or this second click would remove
  // "*.h" as well.
  remove->click();  // nothing selected any more
  EXPECT_EQ(FileTypes(), (std::vector<std::string>{"[x] *.h", "*.htm", "*.html", "*.java", "*.pas",
                                                   "*.php", "*.php3", "*.pl", "*.txt"}));
  list->clear();
  // The button must also cope with a list that has no entries at all.
  remove->click();
  EXPECT_EQ(list->count(), 0);
}

}  // namespace
}  // namespace tallisk

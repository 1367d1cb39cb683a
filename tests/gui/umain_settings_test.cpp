// The main window's start-up and its settings: what it reads from the store, and what it writes
// back when it closes.

#include <gtest/gtest.h>

#include <QHeaderView>
#include <cstdint>
#include <ostream>

#include "core/text/OrvoTools.h"
#include "umain_fixture.h"

namespace tallisk::testing {
namespace {

// Nothing is seeded here, so the expected values are the ones used when the store has no entry.
// They differ on purpose from the window definition's own values, which
// WrongTypeStopsLoadingWhereItStands sees: there cbxSearchText is unticked and the list has eight
// patterns, without *.php3 and *.pl.
TEST_F(MainWindowTest, FirstStartShowsTheStoreDefaults) {
  Open();
  EXPECT_EQ(Page(), 0);
  EXPECT_EQ(Find<QLineEdit>("edtDirectory")->text().toStdString(), CurrentDir());
  EXPECT_EQ(Find<QComboBox>("edtSearchText")->currentText(), "class");
  for (const char* box :
       {"cbxSearchText", "cbxSearchSubdirectories", "cbxCountSpaces", "cbxCountComments"}) {
    EXPECT_TRUE(Find<QCheckBox>(box)->isChecked()) << box;
  }
  // FileTypes() marks a ticked row with the prefix "[x] ", so this checks order, patterns and
  // ticks at once.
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
  // The table has one row before anything is counted, while the captions below say "0 Dateien", so
  // the row count can't serve as the number of files.
  EXPECT_EQ(table->rowCount(), 1);
  EXPECT_TRUE(Log().empty());
  EXPECT_EQ(ResultCaptions(),
            (std::vector<QString>{"0 Zeilen", "0 Zeichen", "0 Byte", "0 Dateien", "0 Kommentare"}));
  EXPECT_EQ(Status(), kProductHint);
  EXPECT_TRUE(dialogs_.errors.empty());
}

// The first window writes its settings on closing and the second reads them back. Each setting
// changed here moves away from its first-start value; otherwise a value that was never stored
// would go unnoticed. cbxCountComments is left alone to show that an untouched setting is written
// as well.
TEST_F(MainWindowTest, SettingsSurviveACloseAndANewWindow) {
  Open();
  Find<QLineEdit>("edtDirectory")->setText("/srv/Quellen");
  // An empty search text has to come back empty, not turn into the default "class".
  Find<QComboBox>("edtSearchText")->setEditText("");
  Find<QCheckBox>("cbxSearchText")->setChecked(false);
  Find<QCheckBox>("cbxSearchSubdirectories")->setChecked(false);
  Find<QCheckBox>("cbxCountSpaces")->setChecked(false);
  TickOnly({"*.pas", "*.txt"});
  Find<QPushButton>("btnExit")->click();
  EXPECT_FALSE(window_->isVisible());

  // The path gains a closing slash when it is written, so the second window shows "/srv/Quellen/",
  // not the text typed.
  EXPECT_EQ(Stored("Pfad"), "/srv/Quellen/");
  EXPECT_EQ(Stored("Zeichenfolge"), "");
  EXPECT_EQ(Stored("Parsen"), "0");
  EXPECT_EQ(Stored("Unterverzeichnisse"), "0");
  EXPECT_EQ(Stored("Kommentare"), "1");
  EXPECT_EQ(Stored("Leerzeilen"), "0");
  // Lists are stored as one text with a semicolon after each pattern, the last one included. Ticks
  // are kept apart, in "Selected", which repeats the ticked patterns.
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

// An entry that is present but empty counts as a value: the second window shows no patterns
// instead of the ten defaults. The directory is the exception, as the added slash turns "" into
// "/".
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

TEST_F(MainWindowTest, StoredBytesOutsideTheEncodingSurviveAStartAndAClose) {
  // A lone 0xE9 before "l" is not valid UTF-8, so passing it through a QString and back would
  // replace it. The stored bytes must therefore survive when the user changes nothing. The path
  // already ends in a slash, so closing has none to add.
  const std::string directory = "/Qu\xE9llen/";
  const std::string search = "cl\xE4ss";
  Seed("Pfad", directory);
  Seed("Zeichenfolge", search);
  Open();
  window_->close();
  EXPECT_EQ(Stored("Pfad"), directory);
  EXPECT_EQ(Stored("Zeichenfolge"), search);
}

struct SwitchCase {
  const char* name;
  const char* stored;
  bool ticked;

  // GoogleTest finds this by argument-dependent lookup and prints the case name in place of the
  // struct's raw bytes.
  friend void PrintTo(const SwitchCase& c, std::ostream* os) { *os << c.name; }
};

class SwitchTest : public MainWindowTest, public ::testing::WithParamInterface<SwitchCase> {};

// Zero unticks the box and other numbers tick it, negative ones too. Text that is no number, such
// as "" or "ja", also ticks it. That makes "$0" the telling hexadecimal case: were the "$" not
// understood, the box would be ticked.
TEST_P(SwitchTest, SwitchTextIsReadAsANumber) {
  Seed("Parsen", GetParam().stored);
  Open();
  EXPECT_EQ(Find<QCheckBox>("cbxSearchText")->isChecked(), GetParam().ticked);
}

INSTANTIATE_TEST_SUITE_P(
    Store, SwitchTest,
    ::testing::Values(SwitchCase{"Zero", "0", false}, SwitchCase{"One", "1", true},
                      SwitchCase{"Two", "2", true}, SwitchCase{"MinusOne", "-1", true},
                      SwitchCase{"Hex", "$10", true}, SwitchCase{"HexZero", "$0", false},
                      SwitchCase{"Empty", "", true}, SwitchCase{"Word", "ja", true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainWindowTest, WrongTypeStopsLoadingWhereItStands) {
  Seed("Pfad", "/gespeichert/");
  Seed("Zeichenfolge", "unit");
  // Differs from the ticked box expected below, which proves that this entry is not reached after
  // the error on "Parsen".
  Seed("Unterverzeichnisse", "0");
  {
    // The block ends the store object's life before the window opens the same file.
    RegStore store(store_);
    RegKey key{};
    ASSERT_EQ(store.CreateKeyEx(HKEY_CURRENT_USER, "Software\\Drevalk\\Tallisk", &key),
              ERROR_SUCCESS);
    // The number 1, lowest byte first. As text, "1" would tick the box, so it is the type that is
    // refused here, not the value.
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
  EXPECT_EQ(dialogs_.fileRequests.at(0).fileName, "/verzeichnis.dir");
}

// Unlike a wrong type, an unreadable store gives no message and start-up runs to its end: headings
// and hint are in place. Closing succeeds too, but leaves the file's bytes as they were.
TEST_F(MainWindowTest, DamagedStoreIsNeitherReadNorWritten) {
  const QByteArray damaged = "this is no registry export\n[unclosed\n";
  WriteFile(QString::fromStdString(store_.string()), damaged);
  Open();
  EXPECT_TRUE(dialogs_.errors.empty());
  EXPECT_EQ(Find<QLineEdit>("edtDirectory")->text(), "/");
  EXPECT_EQ(Find<QComboBox>("edtSearchText")->currentText(), "class");
  EXPECT_FALSE(Find<QCheckBox>("cbxSearchText")->isChecked());
  EXPECT_TRUE(Find<QCheckBox>("cbxCountSpaces")->isChecked());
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
  // A lock file left by seeding would keep mkpath from creating a directory of that name. The
  // result is not checked, since there may be no such file.
  QFile::remove(lock);
  ASSERT_TRUE(QDir().mkpath(lock));  // the store cannot be locked for writing any more
  Open();
  Find<QLineEdit>("edtDirectory")->setText("/neu/");

  EXPECT_FALSE(window_->close());
  EXPECT_TRUE(window_->isVisible());
  // One message, not one for each setting: saving stops at the first value that fails.
  EXPECT_EQ(dialogs_.errors, (std::vector<QString>{"Fehler beim Setzen der Daten für 'Pfad'"}));

  // With the obstacle gone, closing the same window again retries the save, and the edit made
  // before the failure is still there to be written.
  ASSERT_TRUE(QDir(lock).removeRecursively());
  EXPECT_TRUE(window_->close());
  EXPECT_EQ(Stored("Pfad"), "/neu/");
}

}  // namespace
}  // namespace tallisk::testing

// The window's answers per language: the two settings, the four columns of the Result table, the
// Log list as tallisk-count's --syntax report, the page "Sprachen" with its table and chart, and
// the window as it always was while both settings are off.

#include <gtest/gtest.h>

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QImage>
#include <QMenu>
#include <algorithm>
#include <cerrno>
#include <sstream>

#include "app/count_command.h"
#include "gui/language_chart.h"
#include "umain_fixture.h"

namespace tallisk::testing {
namespace {

// What tallisk-count prints for `arguments`, as lines.
std::vector<std::string> CommandLines(std::vector<std::string> arguments) {
  std::vector<const char*> argv = {"tallisk-count"};
  for (const std::string& argument : arguments) argv.push_back(argument.c_str());
  std::ostringstream out;
  std::ostringstream err;
  EXPECT_EQ(RunCountCommand(static_cast<int>(argv.size()), argv.data(), out, err), kExitOk)
      << err.str();
  std::vector<std::string> lines;
  std::istringstream in(out.str());
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string CommandText(std::vector<std::string> arguments) {
  std::string text;
  for (const std::string& line : CommandLines(std::move(arguments))) text += line + '\n';
  return text;
}

class LanguagesTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    // Beside the C++ files: Pascal with a comment over two lines, Perl with a heredoc, and a
    // file of no known language.
    WriteFile(tree_ + "m.pas", "{ zwei\n  Zeilen }\nbegin\nend.\n\n");
    WriteFile(tree_ + "sub/p.pl", "# eins\nmy $x = 1;\n\nprint <<END;\n# kein Kommentar\nEND\n");
    // A NUL byte makes it a binary file, which never has a language.
    WriteFile(tree_ + "liesmich.txt", QByteArray("Te\0t\n\n", 6));
  }

  // Counts the tree for the C++, Pascal and Perl files and the text file.
  void CountAll(bool syntax, bool gitIgnore = false) {
    Find<QCheckBox>("cbxSyntax")->setChecked(syntax);
    Find<QCheckBox>("cbxGitIgnore")->setChecked(gitIgnore);
    CountTree({"*.cpp", "*.pas", "*.pl", "*.txt"});
  }

  std::vector<std::string> TypeArguments() const {
    return {"-t", "*.cpp", "-t", "*.pas", "-t", "*.pl", "-t", "*.txt"};
  }

  std::vector<QString> Header(const char* table) {
    std::vector<QString> header;
    const QAbstractItemModel* model = Find<QTableView>(table)->model();
    for (int column = 0; column < model->columnCount(); ++column) {
      header.push_back(model->headerData(column, Qt::Horizontal).toString());
    }
    return header;
  }

  std::vector<QString> Pages() {
    std::vector<QString> pages;
    auto* tabs = Find<QTabWidget>("pcMain");
    for (int page = 0; page < tabs->count(); ++page) pages.push_back(tabs->tabText(page));
    return pages;
  }

  // The rows of a table as its cells, tab-separated.
  std::vector<std::string> Cells(const char* table) {
    std::vector<std::string> rows;
    const QAbstractItemModel* model = Find<QTableView>(table)->model();
    for (int row = 0; row < model->rowCount(); ++row) {
      QStringList cells;
      for (int column = 0; column < model->columnCount(); ++column) {
        cells << model->index(row, column).data().toString();
      }
      rows.push_back(cells.join(QLatin1Char('\t')).toStdString());
    }
    return rows;
  }

  QByteArray SaveLog() {
    const QString path = temp_.path() + "/log.txt";
    dialogs_.saveAnswers.push_back(path);
    Find<QPushButton>("btnSaveLogFile")->click();
    return ReadFile(path);
  }
};

TEST_F(LanguagesTest, SettingsAreStoredAndRestoredAndOffWhenAbsent) {
  Open();
  EXPECT_FALSE(Find<QCheckBox>("cbxSyntax")->isChecked());
  EXPECT_FALSE(Find<QCheckBox>("cbxGitIgnore")->isChecked());
  EXPECT_EQ(Find<QCheckBox>("cbxSyntax")->text(), "Code, Kommentare und Leerzeilen nach Sprache");
  EXPECT_EQ(Find<QCheckBox>("cbxGitIgnore")->text(), "Von git ignorierte Dateien auslassen");
  for (const char* box : {"cbxSyntax", "cbxGitIgnore"}) {
    EXPECT_FALSE(Find<QCheckBox>(box)->statusTip().isEmpty()) << box;
  }

  Find<QCheckBox>("cbxSyntax")->setChecked(true);
  Find<QPushButton>("btnExit")->click();
  EXPECT_EQ(Stored("NachSprache"), "1");
  EXPECT_EQ(Stored("GitIgnore"), "0");

  Open();
  EXPECT_TRUE(Find<QCheckBox>("cbxSyntax")->isChecked());
  EXPECT_FALSE(Find<QCheckBox>("cbxGitIgnore")->isChecked());
  Find<QCheckBox>("cbxSyntax")->setChecked(false);
  Find<QCheckBox>("cbxGitIgnore")->setChecked(true);
  Find<QPushButton>("btnExit")->click();

  Open();
  EXPECT_FALSE(Find<QCheckBox>("cbxSyntax")->isChecked());
  EXPECT_TRUE(Find<QCheckBox>("cbxGitIgnore")->isChecked());
}

TEST_F(LanguagesTest, ResultTableGetsFourColumnsByLanguage) {
  Open();
  CountAll(/*syntax=*/true);
  EXPECT_EQ(Header("tblResult"),
            (std::vector<QString>{"Dateiname", "Zeilen", "Größe", "Zeichen", "Suchstring",
                                  "Sprache", "Code", "Kommentar", "Leer"}));
  const std::vector<std::string> rows = Cells("tblResult");
  const std::string tree = tree_.toStdString();
  EXPECT_EQ(rows[0], tree + "a.cpp\t4\t28.00 Byte\t24\t0\tC++\t2\t1\t1");
  EXPECT_EQ(rows[3], tree + "m.pas\t5\t30.00 Byte\t23\t0\tPascal\t2\t2\t1");
  EXPECT_EQ(rows[4], tree + "sub/p.pl\t6\t53.00 Byte\t47\t0\tPerl\t4\t1\t1");
  // A file of no known language has no language and no lines by syntax.
  EXPECT_EQ(rows[5], tree + "liesmich.txt\t2\t 6.00 Byte\t4\t0\t\t\t\t");

  const QAbstractItemModel* model = Find<QTableView>("tblResult")->model();
  for (int column = 5; column < 9; ++column) {
    const auto alignment = model->index(0, column).data(Qt::TextAlignmentRole).value<int>();
    EXPECT_EQ(alignment & Qt::AlignHorizontal_Mask, column == 5 ? Qt::AlignLeft : Qt::AlignRight);
  }
  // Sorted by code, most first: the text file sorts below every number.
  Find<QTableView>("tblResult")->sortByColumn(6, Qt::DescendingOrder);
  const std::vector<std::string> sorted = Cells("tblResult");
  EXPECT_EQ(sorted[0], rows[4]);
  EXPECT_EQ(sorted[5], rows[5]);

  // Copied with its row.
  auto* table = Find<QTableView>("tblResult");
  table->setFocus();
  table->selectRow(0);
  QTest::keyClick(table, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), rows[4] + "\n");
}

TEST_F(LanguagesTest, LogIsTheSyntaxReportOfTheCommandLine) {
  WriteFile(tree_ + ".gitignore", "b.cpp\nsub/\n");
  Open();
  for (const bool gitIgnore : {false, true}) {
    CountAll(/*syntax=*/true, gitIgnore);
    std::vector<std::string> arguments = {"--syntax"};
    if (gitIgnore) arguments.push_back("--gitignore");
    for (const std::string& argument : TypeArguments()) arguments.push_back(argument);
    arguments.push_back(tree_.toStdString());
    const std::vector<std::string> expected = CommandLines(arguments);
    EXPECT_EQ(Log(), expected) << gitIgnore;
    std::string saved;
    for (const std::string& line : expected) saved += line + "\r\n";
    EXPECT_EQ(SaveLog().toStdString(), saved) << gitIgnore;
  }
}

// A file of git's rules that cannot be read does not end the count, as on the command line:
// the window names it once the count is through, and the join's likewise.
TEST_F(LanguagesTest, RulesPassedOverAreNamedInOneBoxAfterTheRun) {
  WriteFile(tree_ + ".gitignore", "b.cpp\n");
  WriteFile(tree_ + "sub/.gitignore", "c.cpp\n");
  fileSystem_.beforeOpen = [](const std::string& path) {
    if (path.ends_with("sub/.gitignore")) throw IoError::FromErrno(EIO);
  };
  Open();
  CountAll(/*syntax=*/false, /*gitIgnore=*/true);
  const QString expected = QStringLiteral("Beim Zählen übergangen:\n\n") + tree_ +
                           QStringLiteral("sub/.gitignore: E/A-Fehler 5");
  ASSERT_EQ(dialogs_.messages, std::vector<QString>{expected});
  EXPECT_TRUE(dialogs_.errors.empty());
  // The count went on past it: sub/c.cpp is counted, b.cpp is not.
  const std::vector<std::string> log = Log();
  const auto names = [&](const char* file) {
    return std::any_of(log.begin(), log.end(), [&](const std::string& entry) {
      return entry.find(file) != std::string::npos;
    });
  };
  EXPECT_TRUE(names("sub/c.cpp"));
  EXPECT_FALSE(names("b.cpp"));

  dialogs_.saveAnswers.push_back(temp_.path() + "/alle.txt");
  Find<QAction>("mniConcatenateFiles")->trigger();
  EXPECT_EQ(dialogs_.messages.size(), 2u);
  EXPECT_EQ(dialogs_.messages.back(), expected);

  CountAll(/*syntax=*/false, /*gitIgnore=*/false);
  EXPECT_EQ(dialogs_.messages.size(), 2u);
}

TEST_F(LanguagesTest, PageShowsTheLanguagesTheMostCodeFirst) {
  Open();
  CountAll(/*syntax=*/true);
  EXPECT_EQ(Pages(), (std::vector<QString>{"Einstellungen", "Ergebnis", "Protokoll", "Sprachen"}));
  EXPECT_EQ(Header("tblLanguages"), (std::vector<QString>{"Sprache", "Dateien", "Zeilen", "Code",
                                                          "Kommentar", "Leer", "Bytes"}));
  // a.cpp 2 code, b.cpp 2, sub/c.cpp 1; the Perl file's heredoc is code.
  EXPECT_EQ(Cells("tblLanguages"), (std::vector<std::string>{
                                       "C++\t3\t7\t5\t1\t1\t58",
                                       "Perl\t1\t6\t4\t1\t1\t53",
                                       "Pascal\t1\t5\t2\t2\t1\t30",
                                       "ohne Sprache\t1\t2\t0\t0\t1\t6",
                                       "Gesamt\t6\t20\t11\t4\t4\t147",
                                   }));
  // The total is the count's.
  EXPECT_EQ(ResultCaptions()[0], "20 Zeilen");
  EXPECT_EQ(ResultCaptions()[3], "6 Dateien");

  const auto* chart = Find<LanguageChart>("chtLanguages");
  EXPECT_EQ(chart->Bars(),
            (std::vector<ChartBar>{{"C++", 5, 1, 1}, {"Perl", 4, 1, 1}, {"Pascal", 2, 2, 1}}));

  // A count without the setting takes the page away again.
  CountAll(/*syntax=*/false);
  EXPECT_EQ(Pages(), (std::vector<QString>{"Einstellungen", "Ergebnis", "Protokoll"}));
}

TEST_F(LanguagesTest, PageAndChartAreCopiedAndSaved) {
  Open();
  CountAll(/*syntax=*/true);
  auto* tabs = Find<QTabWidget>("pcMain");
  tabs->setCurrentIndex(3);
  auto* table = Find<QTableView>("tblLanguages");
  table->setFocus();
  QTest::keyClick(table, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(table, Qt::Key_C, Qt::ControlModifier);
  std::string copied;
  for (const std::string& row : Cells("tblLanguages")) copied += row + "\n";
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), copied);

  auto* chart = Find<LanguageChart>("chtLanguages");
  chart->setFocus();
  QTest::keyClick(chart, Qt::Key_C, Qt::ControlModifier);
  const QImage picture = QGuiApplication::clipboard()->image();
  EXPECT_EQ(picture.size(), chart->size() * chart->devicePixelRatioF());
  EXPECT_EQ(picture, chart->Picture());

  // The table's csv is tallisk-count's, the chart's PNG the picture; both in the counted folder.
  const QString csv = temp_.path() + "/Sprachen.csv";
  const QString png = temp_.path() + "/Sprachen.png";
  dialogs_.saveAnswers = {csv, png};
  Find<QAction>("mniSaveLanguagesTable")->trigger();
  Find<QAction>("mniSaveLanguagesChart")->trigger();
  ASSERT_EQ(dialogs_.saveRequests.size(), 2u);
  EXPECT_EQ(dialogs_.saveRequests[0].folder, tree_);
  EXPECT_EQ(dialogs_.saveRequests[0].fileName, "Sprachen.csv");
  EXPECT_EQ(dialogs_.saveRequests[1].fileName, "Sprachen.png");
  std::vector<std::string> arguments = {"--by-language", "--summary", "--format", "csv"};
  for (const std::string& argument : TypeArguments()) arguments.push_back(argument);
  arguments.push_back(tree_.toStdString());
  EXPECT_EQ(ReadFile(csv).toStdString(), CommandText(arguments));
  QImage saved;
  ASSERT_TRUE(saved.load(png, "PNG"));
  EXPECT_EQ(saved.convertToFormat(QImage::Format_ARGB32),
            chart->Picture().convertToFormat(QImage::Format_ARGB32));

  // A cancelled dialog writes nothing.
  dialogs_.saveAnswers = {std::nullopt};
  QFile::remove(csv);
  Find<QAction>("mniSaveLanguagesTable")->trigger();
  EXPECT_FALSE(QFileInfo::exists(csv));
  EXPECT_TRUE(dialogs_.errors.empty());
}

// Everything a user sees and saves of a count.
struct Shown {
  std::vector<QString> pages;
  std::vector<QString> header;
  std::vector<std::string> rows;
  std::vector<std::string> log;
  std::vector<QString> captions;
  QByteArray savedLog;
  QSize window;
  std::vector<QRect> setupControls;
  friend bool operator==(const Shown&, const Shown&) = default;
};

TEST_F(LanguagesTest, WithBothSettingsOffTheWindowIsAsItWas) {
  Open();
  const auto shown = [&] {
    std::vector<QRect> controls;
    for (QWidget* control : Find<QWidget>("tabSetup")->findChildren<QWidget*>()) {
      if (control->objectName() != "cbxSyntax" && control->objectName() != "cbxGitIgnore") {
        controls.push_back(control->geometry());
      }
    }
    return Shown{Pages(),          Header("tblResult"), Cells("tblResult"), Log(),
                 ResultCaptions(), SaveLog(),           window_->size(),    controls};
  };
  CountAll(/*syntax=*/false);
  const Shown before = shown();
  EXPECT_EQ(before.pages, (std::vector<QString>{"Einstellungen", "Ergebnis", "Protokoll"}));
  EXPECT_EQ(before.header.size(), 5u);
  // The Log list is the plain report of the command line.
  std::vector<std::string> arguments = TypeArguments();
  arguments.push_back(tree_.toStdString());
  EXPECT_EQ(before.log, CommandLines(arguments));

  CountAll(/*syntax=*/true, /*gitIgnore=*/true);
  EXPECT_NE(shown(), before);
  CountAll(/*syntax=*/false);
  EXPECT_EQ(shown(), before);
}

TEST(ChartBarsTest, TwelveLargestThenTheRest) {
  TotalsByKey totals(kLanguageTotalsNames);
  static const std::string kNames[] = {"A", "B", "C", "D", "E", "F", "G",
                                       "H", "I", "J", "K", "L", "M", "N"};
  std::vector<TCountStats> stats(std::size(kNames));
  for (std::size_t i = 0; i < std::size(kNames); ++i) {
    // Growing lines, so the last ones are the largest; "M" and "N" are equal.
    stats[i].Code = static_cast<std::int64_t>(std::min<std::size_t>(i, 12) + 1);
    stats[i].Comments = 1;
    stats[i].Lines = stats[i].Code + 1;
    totals.AddFile(kNames[i], FileReport{.mask = {}, .path = "x", .stats = stats[i]});
  }
  const std::vector<ChartBar> bars = ChartBarsOf(totals);
  ASSERT_EQ(bars.size(), 13u);
  EXPECT_EQ(bars[0], (ChartBar{"M", 13, 1, 0}));  // equal ones as met
  EXPECT_EQ(bars[1], (ChartBar{"N", 13, 1, 0}));
  EXPECT_EQ(bars[11], (ChartBar{"C", 3, 1, 0}));
  EXPECT_EQ(bars[12], (ChartBar{"übrige", 1 + 2, 2, 0}));
}

}  // namespace
}  // namespace tallisk::testing

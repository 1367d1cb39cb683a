// The two result views beyond what they echo: whole texts as tooltips, copying, sorting the
// Result table, and the status line's cut of a long echo.

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QMenu>
#include <QProxyStyle>
#include <QScrollBar>
#include <QStyleOptionViewItem>
#include <QTimer>
#include <QToolTip>
#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "gui/status_line.h"
#include "umain_fixture.h"

namespace tallisk::testing {
namespace {

// A file name far wider than the path column and the log list.
const QString kLongName =
    QStringLiteral("ein_recht_langer_Dateiname_der_weder_in_die_Spalte_noch_in_die_Liste_passt.h");

// The tooltip shown after asking for one over `index` of `view`; empty when none is shown.
QString TooltipAt(QAbstractItemView* view, const QModelIndex& index) {
  QToolTip::hideText();
  EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }));
  const QPoint at = view->visualRect(index).center();
  QHelpEvent event(QEvent::ToolTip, at, view->viewport()->mapToGlobal(at));
  QApplication::sendEvent(view->viewport(), &event);
  return QToolTip::isVisible() ? QToolTip::text() : QString();
}

void ClickAt(QAbstractItemView* view, const QModelIndex& index,
             Qt::KeyboardModifiers modifiers = {}) {
  QTest::mouseClick(view->viewport(), Qt::LeftButton, modifiers, view->visualRect(index).center());
}

// Keeps the texts a view hands the style to draw in its items, by row and column.
class RecordingStyle final : public QProxyStyle {
 public:
  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget) const override {
    if (const auto* item = qstyleoption_cast<const QStyleOptionViewItem*>(option);
        element == CE_ItemViewItem && item != nullptr) {
      drawn[{item->index.row(), item->index.column()}] = item->text;
    }
    QProxyStyle::drawControl(element, option, painter, widget);
  }

  mutable std::map<std::pair<int, int>, QString> drawn;
};

// The texts `view` draws in its items now.
std::map<std::pair<int, int>, QString> DrawnTexts(QAbstractItemView* view) {
  RecordingStyle style;
  view->setStyle(&style);
  view->grab();
  view->setStyle(nullptr);
  return style.drawn;
}

// The paths of the Result table's rows as shown, the empty last row included.
std::vector<std::string> Paths(const std::vector<ResultRow>& rows) {
  std::vector<std::string> paths;
  for (const ResultRow& row : rows) paths.push_back(row.path);
  return paths;
}

TEST_F(MainWindowTest, CutTextsShowTheirWholeTextAsTooltip) {
  WriteFile(tree_ + kLongName, "int x;\n");
  Open();
  CountTree({"*.h"});
  auto* table = Find<QTableView>("tblResult");
  const QAbstractItemModel* rows = table->model();
  ASSERT_EQ(Rows()[0].path, (tree_ + kLongName).toStdString());
  EXPECT_EQ(TooltipAt(table, rows->index(0, 1)), "");  // "1" fits
  EXPECT_EQ(TooltipAt(table, rows->index(0, 0)), tree_ + kLongName);

  Find<QTabWidget>("pcMain")->setCurrentIndex(2);
  auto* log = Find<QListView>("lbxResult");
  const QAbstractItemModel* entries = log->model();
  ASSERT_TRUE(entries->index(2, 0).data().toString().contains(" (1 Zeilen, "));
  EXPECT_EQ(TooltipAt(log, entries->index(0, 0)), "");  // "Suche <folder>*.h" fits
  EXPECT_EQ(TooltipAt(log, entries->index(2, 0)), entries->index(2, 0).data().toString());
}

// Names with a tab or a line end are quoted as spreadsheet programs read tab-separated text; a
// size is copied as shown, without the blank that pads a short one.
TEST_F(MainWindowTest, CopyQuotesNamesWithTabsAndLineEnds) {
  WriteFile(tree_ + "tab\there.h", "x\n");
  WriteFile(tree_ + "zeilen\nende \"q\".h", "y\n");
  Open();
  CountTree({"*.h"});
  auto* table = Find<QTableView>("tblResult");
  table->setFocus();
  QTest::keyClick(table, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(table, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QGuiApplication::clipboard()->text(),
            "\"" + tree_ + "tab\there.h\"\t1\t2.00 Byte\t1\t0\n" +  //
                tree_ + "x.h\t1\t13.00 Byte\t12\t0\n" +             //
                "\"" + tree_ + "zeilen\nende \"\"q\"\".h\"\t1\t2.00 Byte\t1\t0\n");
}

// A new count, started while the table has the focus and a row selected, leaves no row current
// or selected, also once the focus comes back to the table (from the message box, say), and
// echoes no row on its own.
TEST_F(MainWindowTest, RecountLeavesNothingSelected) {
  Open();
  CountTree({"*.cpp"});
  auto* table = Find<QTableView>("tblResult");
  ClickAt(table, table->model()->index(1, 0));
  ASSERT_TRUE(table->selectionModel()->hasSelection());
  ASSERT_EQ(QApplication::focusWidget(), table);
  const QString echo = Status();
  QTest::keyClick(table, Qt::Key_F2);
  ASSERT_EQ(Rows().size(), 4u);
  QWidget other;
  other.show();
  QApplication::setActiveWindow(&other);
  QApplication::processEvents();
  QApplication::setActiveWindow(window_.get());
  QApplication::processEvents();
  ASSERT_EQ(QApplication::focusWidget(), table);
  EXPECT_FALSE(table->selectionModel()->hasSelection());
  EXPECT_FALSE(table->currentIndex().isValid());
  EXPECT_EQ(Status(), echo);
}

TEST_F(MainWindowTest, LongEchoIsCutInItsPath) {
  WriteFile(tree_ + kLongName, "int x;\n");
  Open();
  auto* status = qobject_cast<StatusLine*>(Find<QLabel>("pnlStatusBar"));
  ASSERT_NE(status, nullptr);
  EXPECT_EQ(status->ShownText(), kProductHint);  // control: a text that fits is shown whole

  CountTree({"*.h"});
  auto* table = Find<QTableView>("tblResult");
  ClickAt(table, table->model()->index(0, 0));
  const QString echo = status->text();
  ASSERT_TRUE(echo.startsWith(tree_ + kLongName + " (1 Zeilen, "));
  // The path loses its folders on the left; the numbers after it stay whole.
  const QString shown = status->ShownText();
  const QString numbers = echo.mid(echo.indexOf(QStringLiteral(" (1 Zeilen, ")));
  EXPECT_TRUE(shown.startsWith(QStringLiteral("…/"))) << shown.toStdString();
  EXPECT_TRUE(shown.endsWith(numbers)) << shown.toStdString();
  EXPECT_LE(status->fontMetrics().horizontalAdvance(shown), status->contentsRect().width());
  EXPECT_LE(status->geometry().right(), status->parentWidget()->rect().right());
}

TEST_F(MainWindowTest, NumberColumnsAreRightAligned) {
  Open();
  CountTree({"*.h"});
  const QAbstractItemModel* rows = Find<QTableView>("tblResult")->model();
  for (int column = 0; column < rows->columnCount(); ++column) {
    const auto alignment = rows->index(0, column).data(Qt::TextAlignmentRole).value<int>();
    EXPECT_EQ(alignment & Qt::AlignHorizontal_Mask, column == 0 ? Qt::AlignLeft : Qt::AlignRight)
        << column;
  }
}

TEST_F(MainWindowTest, CopyTakesTheSelectedRowsAsLines) {
  Open();
  CountTree({"*.cpp"});
  auto* table = Find<QTableView>("tblResult");
  const std::vector<ResultRow> rows = Rows();
  const auto line = [&](std::size_t row) {
    return QString::fromStdString(rows[row].path + '\t' + rows[row].lines + '\t' + rows[row].size +
                                  '\t' + rows[row].chars + '\t' + rows[row].hits + '\n');
  };
  table->setFocus();
  QTest::keyClick(table, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(table, Qt::Key_C, Qt::ControlModifier);
  // Every row but the empty last one, in the order shown.
  EXPECT_EQ(QGuiApplication::clipboard()->text(), line(0) + line(1) + line(2));

  ClickAt(table, table->model()->index(2, 0));
  ClickAt(table, table->model()->index(0, 3), Qt::ControlModifier);
  QTest::keyClick(table, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), line(0) + line(2));

  Find<QTabWidget>("pcMain")->setCurrentIndex(2);
  auto* log = Find<QListView>("lbxResult");
  ClickAt(log, log->model()->index(0, 0));
  ClickAt(log, log->model()->index(1, 0), Qt::ShiftModifier);  // the empty second entry
  QTest::keyClick(log, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), Log()[0] + "\n\n");

  // In a text field, Ctrl+C still copies the field's text.
  auto* directory = Find<QLineEdit>("edtDirectory");
  Find<QTabWidget>("pcMain")->setCurrentIndex(0);
  directory->setFocus();
  directory->selectAll();
  QTest::keyClick(directory, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), tree_);
}

TEST_F(MainWindowTest, ContextMenusOfferCopyAndSelectAll) {
  Open();
  CountTree({"*.cpp"});
  for (const char* name : {"tblResult", "lbxResult"}) {
    SCOPED_TRACE(name);
    auto* view = Find<QAbstractItemView>(name);
    Find<QTabWidget>("pcMain")->setCurrentWidget(view->parentWidget());
    view->clearSelection();
    QStringList captions;
    QTimer::singleShot(0, view, [&] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      if (menu == nullptr) return;
      for (const QAction* action : menu->actions()) captions.push_back(action->text());
      menu->actions().constLast()->trigger();  // "Alles auswählen"
      menu->close();
    });
    const QPoint at(10, 10);
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, view->viewport()->mapToGlobal(at));
    QApplication::sendEvent(view->viewport(), &event);
    EXPECT_EQ(captions, (QStringList{"Kopieren", "Alles auswählen"}));
    EXPECT_EQ(view->selectionModel()->selectedRows().size(), view->model()->rowCount());
  }
}

TEST_F(MainWindowTest, HeaderClickSortsAndANewCountShowsWalkOrder) {
  Open();
  CountTree({"*.cpp", "*.h"});
  auto* table = Find<QTableView>("tblResult");
  QHeaderView* header = table->horizontalHeader();
  const auto clickHeader = [&](int column) {
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(column) + 5, header->height() / 2));
  };
  const std::string a = (tree_ + "a.cpp").toStdString();      // 4 lines, 28 bytes
  const std::string b = (tree_ + "b.cpp").toStdString();      // 2 lines, 18 bytes
  const std::string c = (tree_ + "sub/c.cpp").toStdString();  // 1 line, 12 bytes
  const std::string x = (tree_ + "x.h").toStdString();        // 1 line, 13 bytes
  const std::vector<std::string> walk = {a, b, c, x, ""};
  ASSERT_EQ(Paths(Rows()), walk);

  clickHeader(1);  // "Zeilen": equal counts keep their walk order
  EXPECT_EQ(Paths(Rows()), (std::vector<std::string>{c, x, b, a, ""}));
  clickHeader(1);
  EXPECT_EQ(Paths(Rows()), (std::vector<std::string>{a, b, c, x, ""}));
  clickHeader(2);  // "Größe": by bytes
  EXPECT_EQ(Paths(Rows()), (std::vector<std::string>{c, x, b, a, ""}));

  // Echo and selection go with the row as shown.
  ClickAt(table, table->model()->index(3, 0));
  EXPECT_TRUE(Status().startsWith(QString::fromStdString(a + " (4 Zeilen, ")));
  clickHeader(2);
  EXPECT_EQ(table->selectionModel()->selectedRows().value(0).row(), 0);
  EXPECT_EQ(table->currentIndex().row(), 0);

  ClickCount();
  EXPECT_EQ(Paths(Rows()), walk);
  EXPECT_EQ(header->sortIndicatorSection(), -1);
}

struct CutPathCase {
  QString file;   // below the tree
  QString shown;  // how the path column shows it
  bool whole;     // shown as that, else beginning so
};

// Paths cut on the left, at a folder: paths that differ in the middle look different, and a file
// name is not cut from the left.
TEST_F(MainWindowTest, PathsAreCutOnTheLeft) {
  const QString ellipsis(QChar(0x2026));
  const CutPathCase cases[] = {
      {"projekt-eins/src/main.cpp", ellipsis + "/projekt-eins/src/main.cpp", true},
      {"projekt-zwei/src/main.cpp", ellipsis + "/projekt-zwei/src/main.cpp", true},
      {kLongName, ellipsis + "/ein_recht_langer_", false},
  };
  for (const CutPathCase& c : cases) WriteFile(tree_ + c.file, "int x;\n");
  Open();
  CountTree({"*.cpp", "*.h"});
  auto* table = Find<QTableView>("tblResult");
  // As wide as the user might drag it: room for two folders and a short name.
  table->setColumnWidth(
      0, table->fontMetrics().horizontalAdvance(ellipsis + "/projekt-eins/src/main.cpp") + 20);
  const auto drawn = DrawnTexts(table);
  const std::vector<ResultRow> rows = Rows();
  for (const CutPathCase& c : cases) {
    SCOPED_TRACE(c.file.toStdString());
    int row = 0;
    while (row < static_cast<int>(rows.size()) &&
           rows[static_cast<std::size_t>(row)].path != (tree_ + c.file).toStdString()) {
      ++row;
    }
    ASSERT_LT(row, static_cast<int>(rows.size()));
    const QString shown = drawn.at({row, 0});
    if (c.whole) {
      EXPECT_EQ(shown, c.shown);
    } else {
      EXPECT_TRUE(shown.startsWith(c.shown)) << shown.toStdString();
      EXPECT_TRUE(shown.endsWith(ellipsis)) << shown.toStdString();
    }
    EXPECT_EQ(TooltipAt(table, table->model()->index(row, 0)), tree_ + c.file);
  }
}

// A new count or join shows its first rows, whatever was scrolled to before.
TEST_F(MainWindowTest, NewRunShowsItsFirstRows) {
  for (int file = 0; file < 60; ++file) {
    WriteFile(tree_ + QStringLiteral("viele/datei_%1.cpp").arg(file), "int x;\n");
  }
  Open();
  CountTree({"*.cpp"});
  auto* table = Find<QTableView>("tblResult");
  auto* log = Find<QListView>("lbxResult");
  const QString joined = temp_.path() + "/alle.txt";
  const std::pair<const char*, QAction*> commands[] = {
      {"count", Find<QAction>("mniCount")}, {"join", Find<QAction>("mniConcatenateFiles")}};
  for (const auto& [name, command] : commands) {
    SCOPED_TRACE(name);
    table->setColumnWidth(0, 3 * table->width());  // widened by the user
    QApplication::processEvents();
    for (QAbstractItemView* view :
         {static_cast<QAbstractItemView*>(table), static_cast<QAbstractItemView*>(log)}) {
      view->scrollToBottom();
      view->horizontalScrollBar()->setValue(view->horizontalScrollBar()->maximum());
    }
    ASSERT_GT(table->verticalScrollBar()->value(), 0);
    ASSERT_GT(table->horizontalScrollBar()->value(), 0);
    ASSERT_GT(log->verticalScrollBar()->value(), 0);
    dialogs_.saveAnswers = {joined};
    command->trigger();
    QApplication::processEvents();
    EXPECT_EQ(table->verticalScrollBar()->value(), 0);
    EXPECT_EQ(table->horizontalScrollBar()->value(), 0);
    EXPECT_EQ(log->verticalScrollBar()->value(), 0);
    EXPECT_EQ(table->rowAt(0), 0);
    EXPECT_EQ(log->indexAt(QPoint(2, 2)).row(), 0);
  }
}

// A last log entry wider than the list is cut with "…" and shows whole as tooltip; the list
// never scrolls sideways.
TEST_F(MainWindowTest, WideLastLogEntryIsCutNotScrolledTo) {
  Open();
  Find<QLineEdit>("edtDirectory")->setText(tree_);
  TickOnly({"*.h"});
  Find<QCheckBox>("cbxSearchText")->setChecked(true);
  Find<QComboBox>("edtSearchText")->setEditText(QString(150, QLatin1Char('x')));
  ClickCount();
  Find<QTabWidget>("pcMain")->setCurrentIndex(2);
  auto* log = Find<QListView>("lbxResult");
  QApplication::processEvents();
  const QModelIndex last = log->model()->index(log->model()->rowCount() - 1, 0);
  ASSERT_TRUE(last.data().toString().startsWith("Die Zeichenfolge \"xxx"));
  EXPECT_EQ(log->horizontalScrollBar()->maximum(), 0);
  EXPECT_LE(log->visualRect(last).width(), log->viewport()->width());
  EXPECT_TRUE(DrawnTexts(log).at({last.row(), 0}).startsWith("Die Zeichenfolge"));
  EXPECT_EQ(TooltipAt(log, last), last.data().toString());
  EXPECT_EQ(TooltipAt(log, log->model()->index(0, 0)), "");  // "Suche <folder>*.h" fits
}

// Control characters in a name show visibly in the views and on the status line; the saved
// log keeps the name's bytes.
TEST_F(MainWindowTest, ControlCharactersInNamesShowVisibly) {
  WriteFile(tree_ + "zwei\nZeilen.h", "int x;\n");
  Open();
  CountTree({"*.h"});
  const std::string shown = (tree_ + "zwei\\nZeilen.h").toStdString();
  const std::vector<ResultRow> rows = Rows();
  const auto row =
      std::find_if(rows.begin(), rows.end(), [&](const ResultRow& r) { return r.path == shown; });
  ASSERT_NE(row, rows.end());
  auto* table = Find<QTableView>("tblResult");
  ClickAt(table, table->model()->index(static_cast<int>(row - rows.begin()), 0));
  EXPECT_EQ(Status().toStdString(),
            shown + " (1 Zeilen, " + row->size + ", " + row->chars + " Zeichen)");
  const std::vector<std::string> log = Log();
  const auto entry = std::find_if(log.begin(), log.end(), [](const std::string& e) {
    return e.find("zwei\\nZeilen.h (1 Zeilen, ") != std::string::npos;
  });
  ASSERT_NE(entry, log.end());
  Find<QTabWidget>("pcMain")->setCurrentIndex(2);
  auto* list = Find<QListView>("lbxResult");
  ClickAt(list, list->model()->index(static_cast<int>(entry - log.begin()), 0));
  EXPECT_EQ(Status().toStdString(), *entry);

  const QString saved = temp_.path() + "/Verzeichnis.txt";
  dialogs_.saveAnswers = {saved};
  Find<QPushButton>("btnSaveLogFile")->click();
  EXPECT_TRUE(ReadFile(saved).contains("zwei\nZeilen.h (1 Zeilen, "));
  EXPECT_FALSE(ReadFile(saved).contains("zwei\\nZeilen.h"));
}

}  // namespace
}  // namespace tallisk::testing

// The two result views beyond what they echo: whole texts as tooltips, copying, sorting the
// Result table, and the status line's cut of a long echo.

#include <gtest/gtest.h>

#include <QClipboard>
#include <QHeaderView>
#include <QHelpEvent>
#include <QMenu>
#include <QTimer>
#include <QToolTip>
#include <string>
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

TEST_F(MainWindowTest, LongEchoIsCutWithAnEllipsis) {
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
  const QString shown = status->ShownText();
  EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
  EXPECT_TRUE(echo.startsWith(shown.chopped(1))) << shown.toStdString();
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

}  // namespace
}  // namespace tallisk::testing

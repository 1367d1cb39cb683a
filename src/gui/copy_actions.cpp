/*
 * Equips an item view with copy and select-all actions and formats fields as tab-separated text.
 * One helper creates both actions as children of the view and adds them to it, which is where the
 * context menu and the shortcuts find them. Copying reads the selection when triggered and asks
 * the caller's function for each row's text.
 */
#include "copy_actions.h"

#include <QAbstractItemView>
#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QIcon>
#include <QItemSelectionModel>
#include <algorithm>
#include <utility>
#include <vector>

namespace tallisk {

namespace {

QAction* AddAction(QAbstractItemView* view, const char* name, const char* theme,
                   const char* caption, QKeySequence::StandardKey key) {
  auto* action =
      new QAction(QIcon::fromTheme(QString::fromLatin1(theme)), QString::fromUtf8(caption), view);
  // The view's object name is read here, once, so it must be set beforehand: "list" gives
  // "listCopy".
  action->setObjectName(view->objectName() + QString::fromLatin1(name));
  action->setShortcut(key);
  // The keys act in the view only, so Ctrl+C keeps copying in the text fields.
  action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
  view->addAction(action);
  return action;
}

}  // namespace

QString TabSeparatedLine(const QStringList& fields) {
  QString line;
  for (qsizetype i = 0; i < fields.size(); ++i) {
    if (i > 0) line += QLatin1Char('\t');
    const QString& field = fields[i];
    const bool quoted = field.contains(QLatin1Char('\t')) || field.contains(QLatin1Char('\n')) ||
                        field.contains(QLatin1Char('\r')) || field.contains(QLatin1Char('"'));
    if (!quoted) {
      line += field;
      continue;
    }
    QString inner = field;
    // Inner quotes are doubled before the outer pair is added, so a"b becomes "a""b".
    inner.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    line += QLatin1Char('"') + inner + QLatin1Char('"');
  }
  return line;
}

void AddCopyActions(QAbstractItemView* view, std::function<std::optional<QString>(int row)> line) {
  QAction* copy = AddAction(view, "Copy", "edit-copy", "Kopieren", QKeySequence::Copy);
  QAction* selectAll =
      AddAction(view, "SelectAll", "edit-select-all", "Alles auswählen", QKeySequence::SelectAll);
  view->setContextMenuPolicy(Qt::ActionsContextMenu);

  // With `view` as context the connection ends when the view is destroyed, so the captured pointer
  // cannot dangle.
  QObject::connect(copy, &QAction::triggered, view, [view, line = std::move(line)] {
    std::vector<int> rows;
    for (const QModelIndex& index : view->selectionModel()->selectedRows()) {
      rows.push_back(index.row());
    }
    // The selection model promises no row order, so the rows are sorted.
    std::sort(rows.begin(), rows.end());
    QString text;
    for (const int row : rows) {
      if (const std::optional<QString> shown = line(row)) text += *shown + QLatin1Char('\n');
    }
    QGuiApplication::clipboard()->setText(text);
  });
  QObject::connect(selectAll, &QAction::triggered, view, &QAbstractItemView::selectAll);
}

}  // namespace tallisk

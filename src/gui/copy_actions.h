#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QAbstractItemView;

namespace tallisk {

// Gives `view` the commands "Kopieren" (Ctrl+C) and "Alles auswählen" (Ctrl+A), on their keys
// while the view has the focus and in its context menu. "Kopieren" puts the text `line` gives
// for each selected row, in the order the rows are shown and each ending with a line break, on
// the clipboard; a row for which `line` gives nothing is left out.
void AddCopyActions(QAbstractItemView* view, std::function<std::optional<QString>(int row)> line);

// `fields` as one line of tab-separated text as spreadsheet programs read it: separated by tabs,
// a field that holds a tab, a line end or a double quote between double quotes with each double
// quote doubled.
QString TabSeparatedLine(const QStringList& fields);

}  // namespace tallisk

#pragma once

#include <QString>

namespace tallisk {

// `text` with every control character and line or paragraph separator written out visibly, so
// that a file name holding a line feed shows on one line: "\n", "\r", "\t", and "\xHH" (or
// "\uHHHH") for the others. For what the views show; the bytes themselves stay as they are.
QString VisibleText(const QString& text);

}  // namespace tallisk

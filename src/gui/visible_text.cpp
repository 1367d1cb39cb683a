/*
 * Escapes control characters and separators one UTF-16 unit at a time; text without them is
 * returned unchanged, with no new string built.
 */
#include "visible_text.h"

#include <algorithm>

namespace tallisk {

namespace {

bool IsInvisible(QChar c) {
  return c.category() == QChar::Other_Control || c == QChar::LineSeparator ||
         c == QChar::ParagraphSeparator;
}

QString Hex(char16_t code, int digits) {
  return QString::number(code, 16).toUpper().rightJustified(digits, QLatin1Char('0'));
}

}  // namespace

QString VisibleText(const QString& text) {
  if (std::none_of(text.begin(), text.end(), IsInvisible)) return text;
  QString shown;
  shown.reserve(text.size() + 8);
  for (const QChar c : text) {
    if (!IsInvisible(c)) {
      shown += c;
    } else if (c == QLatin1Char('\n')) {
      shown += QLatin1String("\\n");
    } else if (c == QLatin1Char('\r')) {
      shown += QLatin1String("\\r");
    } else if (c == QLatin1Char('\t')) {
      shown += QLatin1String("\\t");
    } else if (c.unicode() <= 0xFF) {
      // The zero padding keeps two digits: a bell character, 7, gives "\x07".
      shown += QLatin1String("\\x") + Hex(c.unicode(), 2);
    } else {
      // Only the two separators, U+2028 and U+2029, get here, as control characters end at U+009F.
      shown += QLatin1String("\\u") + Hex(c.unicode(), 4);
    }
  }
  return shown;
}

}  // namespace tallisk

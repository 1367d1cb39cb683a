#pragma once

#include <QString>
#include <string>

#include "local_text.h"

namespace tallisk {

// Bytes shown in a control as text. The locale's encoding may not hold every byte (UTF-8 shows
// a stray Latin-1 byte as U+FFFD), so while the control still shows the text they became, the
// original bytes are what the control stands for: a value the user did not change keeps them.
class ShownBytes {
 public:
  // Remembers `bytes` and returns the text that shows them.
  QString Show(std::string bytes) {
    bytes_ = std::move(bytes);
    shown_ = ToQt(bytes_);
    return shown_;
  }

  // The bytes that `text`, the control's text now, stands for: the remembered bytes while it
  // is the text they became, else the text in the locale's encoding.
  std::string BytesOf(const QString& text) const {
    return !shown_.isNull() && text == shown_ ? bytes_ : ToBytes(text);
  }

 private:
  std::string bytes_;
  QString shown_;
};

}  // namespace tallisk

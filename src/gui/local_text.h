#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace tallisk {

// The engine's bytes as a Qt string, decoded with the locale's 8-bit encoding.
inline QString ToQt(std::string_view bytes) {
  return QString::fromLocal8Bit(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// A Qt string as the engine's bytes, encoded with the locale's 8-bit encoding.
inline std::string ToBytes(const QString& text) {
  return text.toLocal8Bit().toStdString();
}

}  // namespace tallisk

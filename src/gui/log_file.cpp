#include "log_file.h"

#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "local_text.h"

namespace tallisk {

namespace {

// The system's reason without the blanks, line breaks and full stops at its end.
std::string Reason(QString text) {
  while (!text.isEmpty() && (text.back() == QLatin1Char(' ') || text.back() == QLatin1Char('\r') ||
                             text.back() == QLatin1Char('\n') || text.back() == QLatin1Char('.'))) {
    text.chop(1);
  }
  return ToBytes(text);
}

[[noreturn]] void ThrowCannotCreate(const QString& path, const QString& reason) {
  throw std::runtime_error("Datei \"" + ToBytes(QFileInfo(path).absoluteFilePath()) +
                           "\" kann nicht erstellt werden. " + Reason(reason));
}

}  // namespace

void SaveLogFile(const QString& path, const std::vector<std::string>& entries) {
  std::string text;
  std::size_t length = 0;
  for (const std::string& entry : entries) length += entry.size() + 2;
  text.reserve(length);
  for (const std::string& entry : entries) {
    text += entry;
    text += "\r\n";
  }

  const QFileInfo target(path);
  if (target.exists() && !target.isDir() && !target.isWritable()) {
    // QSaveFile words this case itself; report it as the system does.
    ThrowCannotCreate(path, QString::fromLocal8Bit(std::strerror(EACCES)));
  }
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) ThrowCannotCreate(path, file.errorString());
  if (file.write(text.data(), static_cast<qint64>(text.size())) !=
          static_cast<qint64>(text.size()) ||
      !file.commit()) {
    throw std::runtime_error("Stream-Schreibfehler");
  }
}

}  // namespace tallisk

#include "desktop_shell.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QUrl>

namespace tallisk {
namespace {

// The answers callers check: above 32 is success, 2 that nothing was found to open.
constexpr int kOpened = 42;
constexpr int kNotFound = 2;
constexpr int kNoAssociation = 31;

// The program the log save names for "the text editor".
constexpr char kTextEditor[] = "notepad";

// A bare name (no "/") that a PATH search finds, as an absolute path; else empty. Paths are
// left to the desktop, so a document that merely has its execute bit set is never run.
QString ProgramOnPath(const QString& target) {
  if (target.isEmpty() || target.contains(u'/')) return {};
  return QStandardPaths::findExecutable(target);
}

int OpenLocalFile(const QString& path) {
  const QFileInfo file(path);
  if (path.isEmpty() || !file.exists()) return kNotFound;
  return QDesktopServices::openUrl(QUrl::fromLocalFile(file.absoluteFilePath())) ? kOpened
                                                                                 : kNoAssociation;
}

int OpenOnDesktop(const QString& target) {
  // QUrl lower-cases the scheme, so "MailTo:someone" reaches the mail program as "mailto:".
  const QUrl url(target);
  if (url.isValid() && url.scheme().size() > 1) {
    return QDesktopServices::openUrl(url) ? kOpened : kNoAssociation;
  }
  return OpenLocalFile(target);
}

}  // namespace

int DesktopShell::Open(const std::string& target, const std::string& parameters) noexcept {
  try {
    const QString name = QString::fromLocal8Bit(target);
    const QString argument = QString::fromLocal8Bit(parameters);
    if (const QString program = ProgramOnPath(name); !program.isEmpty()) {
      const QStringList arguments = parameters.empty() ? QStringList() : QStringList{argument};
      return QProcess::startDetached(program, arguments) ? kOpened : kNotFound;
    }
    if (target == kTextEditor && !parameters.empty()) return OpenLocalFile(argument);
    return OpenOnDesktop(name);
  } catch (...) {
    // The shell reports no failures beyond its number, whatever went wrong.
    return kNotFound;
  }
}

}  // namespace tallisk

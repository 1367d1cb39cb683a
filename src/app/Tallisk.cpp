// The desktop program: builds the main window and the about window and runs the event loop.
// It takes no command-line arguments.

#include <QApplication>
#include <QFile>
#include <QIcon>
#include <QLibraryInfo>
#include <QStandardPaths>
#include <QTranslator>
#include <filesystem>

#include "gui/program_icon.h"
#include "gui/qt_dialogs.h"
#include "gui/uabout.h"
#include "gui/umain.h"
#include "platform/desktop_shell.h"
#include "platform/posix_file_system.h"
#include "platform/shell.h"
#include "tallisk_version.h"

namespace {

// The per-user settings store: one file in the user's config folder, named by its bytes.
std::filesystem::path SettingsFile() {
  const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
  return std::filesystem::path(QFile::encodeName(folder).toStdString()) / "Drevalk" / "Tallisk.reg";
}

}  // namespace

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QString::fromUtf8(tallisk::version::kProductName));
  QApplication::setApplicationDisplayName(QString::fromUtf8(tallisk::version::kProductName));
  QApplication::setOrganizationName(QString::fromUtf8(tallisk::version::kCompanyName));
  QApplication::setApplicationVersion(QString::fromLatin1(tallisk::version::kVersion));
  QGuiApplication::setDesktopFileName(QString::fromLatin1(tallisk::version::kDesktopName));
  QApplication::setWindowIcon(tallisk::ProgramIcon());

  // The interface is German whatever the user's language, Qt's own dialogs included.
  QTranslator qtTexts;
  if (qtTexts.load(QStringLiteral("qtbase_de"),
                   QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QApplication::installTranslator(&qtTexts);
  }

  tallisk::DesktopShell shell;
  tallisk::InstallShell(&shell);
  tallisk::QtDialogs dialogs;
  tallisk::PosixFileSystem fileSystem;

  tallisk::TFMain FMain(SettingsFile(), dialogs, fileSystem);
  tallisk::TFAbout FAbout(&FMain);
  FAbout.hide();
  FMain.SetAboutWindow(&FAbout);
  FMain.show();
  const int result = QApplication::exec();
  tallisk::InstallShell(nullptr);
  return result;
}

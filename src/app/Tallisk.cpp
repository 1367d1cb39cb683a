// The desktop program: builds the main window and the about window and runs the event loop.
// Its own command-line arguments are --help and --version; Qt takes its standard ones.

#include <QApplication>
#include <QFile>
#include <QIcon>
#include <QLibraryInfo>
#include <QStandardPaths>
#include <QTranslator>
#include <QtGlobal>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/text/error_text.h"
#include "gui/german_formats.h"
#include "gui/program_icon.h"
#include "gui/qt_dialogs.h"
#include "gui/uabout.h"
#include "gui/umain.h"
#include "platform/desktop_shell.h"
#include "platform/io_error.h"
#include "platform/posix_file_system.h"
#include "platform/shell.h"
#include "tallisk_version.h"

namespace {

// The per-user settings store: one file in the user's config folder, named by its bytes.
std::filesystem::path SettingsFile() {
  const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
  return std::filesystem::path(QFile::encodeName(folder).toStdString()) / "Drevalk" / "Tallisk.reg";
}

bool IsHelp(std::string_view argument) {
  return argument == "--help" || argument == "-h";
}

bool IsVersion(std::string_view argument) {
  return argument == "--version";
}

// Whether Qt has a display to take its arguments for: without one it cannot start at all, and
// the terminal answers must come without it.
bool HasDisplay(int argc, char* argv[]) {
  for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
    if (!qEnvironmentVariableIsEmpty(name)) return true;
  }
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (argument == "-platform" || argument == "--platform") return true;
  }
  return false;
}

// Ends a terminal answer: 0 once it is written, otherwise 1 with the reason on standard error,
// as tallisk-count says it ("tallisk: Standardausgabe: Zu wenig Speicherplatz.").
int FlushAnswer() {
  if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return 0;
  const int error = errno;
  const std::string reason = tallisk::ErrorBoxText(tallisk::IoError::FromErrno(error).what());
  std::fprintf(stderr, "tallisk: Standardausgabe: %s\n", reason.c_str());
  return 1;
}

// The terminal's view of the program: --help and --version answer on standard output, any
// other argument is refused. Returns the exit status when the program should end here.
std::optional<int> AnswerArguments(int argc, char* argv[]) {
  if (argc <= 1) return std::nullopt;
  const std::string_view first = argv[1];
  const bool help = IsHelp(first);
  const bool version = IsVersion(first);
  if (help && argc == 2) {
    std::fputs(
        "Aufruf: tallisk [OPTION]\n"
        "Zählt die Zeilen, Zeichen und Kommentare der Quelltextdateien eines\n"
        "Verzeichnisses.\n"
        "\n"
        "Ohne Argument öffnet tallisk sein Fenster. Auf der Kommandozeile zählt\n"
        "tallisk-count mit denselben Regeln.\n"
        "\n"
        "Dazu nimmt tallisk die Standardoptionen von Qt an, etwa -style, -platform,\n"
        "-geometry oder -reverse.\n"
        "\n"
        "Optionen:\n"
        "  -h, --help     diese Hilfe anzeigen und beenden\n"
        "      --version  die Versionsnummer anzeigen und beenden\n",
        stdout);
    return FlushAnswer();
  }
  if (version && argc == 2) {
    std::printf("%d.%d\n", tallisk::version::kVersionMajor, tallisk::version::kVersionMinor);
    return FlushAnswer();
  }
  std::fprintf(stderr,
               "tallisk: unerwartetes Argument „%s“\n"
               "„tallisk --help“ gibt weitere Informationen.\n",
               help || version ? argv[2] : argv[1]);
  return 2;
}

}  // namespace

int main(int argc, char* argv[]) {
  // Before QApplication, so that the terminal answers need no display.
  const bool ownOnly = argc == 2 && (IsHelp(argv[1]) || IsVersion(argv[1]));
  if (ownOnly || !HasDisplay(argc, argv)) {
    if (const std::optional<int> status = AnswerArguments(argc, argv)) return *status;
  }

  // QApplication takes Qt's own arguments (-style, -platform, -reverse, ...) out of argv;
  // what it leaves is ours.
  QApplication app(argc, argv);
  if (const std::optional<int> status = AnswerArguments(argc, argv)) return *status;
  QApplication::setApplicationName(QString::fromUtf8(tallisk::version::kProductName));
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
  tallisk::UseGermanFormats();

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

// Renders the main window's three pages (after a real count of a small sample tree) and the
// about window into PNG files, headless. Usage: screenshots OUTPUT_FOLDER

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <cstdio>

#include "gui/uabout.h"
#include "gui/umain.h"
#include "platform/posix_file_system.h"
#include "support/scripted_dialogs.h"

namespace {

void WriteFile(const QString& path, const QByteArray& text) {
  QDir().mkpath(QFileInfo(path).path());
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size()) {
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
  }
}

// A small project: a few C++ and Pascal sources with comments, blank lines and "class".
void MakeSampleTree(const QString& root) {
  WriteFile(root + "/src/main.cpp",
            "// Entry point\n#include \"shape.h\"\n\nint main() {\n  Circle c;\n"
            "  return c.area() > 0 ? 0 : 1;\n}\n");
  WriteFile(root + "/src/shape.h",
            "/* Shapes */\nclass Shape {\n public:\n  virtual ~Shape() = default;\n"
            "  virtual double area() const = 0;\n};\n\nclass Circle : public Shape {\n"
            " public:\n  double area() const override { return 3.14; }\n};\n");
  WriteFile(root + "/src/util/strings.cpp",
            "#include <string>\n\n// Trims blanks.\nstd::string Trim(std::string s) {\n"
            "  return s;\n}\n");
  WriteFile(root + "/legacy/unit1.pas",
            "unit Unit1;\n\n{ The main form }\ninterface\n\nimplementation\n\nend.\n");
  WriteFile(root + "/README.txt", "Sample project for the screenshots.\n");
}

bool Save(QWidget& widget, const QString& path) {
  QApplication::processEvents();
  if (widget.grab().save(path)) return true;
  std::fprintf(stderr, "cannot save %s\n", qPrintable(path));
  return false;
}

}  // namespace

int main(int argc, char* argv[]) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Tallisk"));
  if (argc != 2) {
    std::fprintf(stderr, "usage: screenshots OUTPUT_FOLDER\n");
    return 2;
  }
  const QString output = QString::fromLocal8Bit(argv[1]);
  QDir().mkpath(output);

  // A fixed folder, so the pictures do not change from one run to the next.
  QDir temp(QDir::tempPath() + "/tallisk-screenshots");
  temp.removeRecursively();
  const QString tree = temp.path() + "/projekt";
  MakeSampleTree(tree);

  // Every dialog is cancelled, as by a user who only closes them.
  tallisk::testing::ScriptedDialogs dialogs;
  tallisk::PosixFileSystem fileSystem;
  tallisk::TFMain FMain((temp.path() + "/Tallisk.reg").toStdString(), dialogs, fileSystem);
  tallisk::TFAbout FAbout(&FMain);
  FMain.SetAboutWindow(&FAbout);
  FMain.findChild<QLineEdit*>("edtDirectory")->setText(tree + "/");
  FMain.show();
  if (!QTest::qWaitForWindowExposed(&FMain)) return 1;

  auto* pages = FMain.findChild<QTabWidget*>("pcMain");
  bool ok = Save(FMain, output + "/main-einstellungen.png");
  FMain.findChild<QPushButton*>("btnCount")->click();
  pages->setCurrentIndex(1);
  ok = Save(FMain, output + "/main-ergebnis.png") && ok;
  pages->setCurrentIndex(2);
  ok = Save(FMain, output + "/main-protokoll.png") && ok;

  FAbout.show();
  if (!QTest::qWaitForWindowExposed(&FAbout)) return 1;
  ok = Save(FAbout, output + "/about.png") && ok;
  FAbout.hide();

  // The window would store its settings on closing; the whole folder goes away instead.
  temp.removeRecursively();
  for (const QString& error : dialogs.errors) {
    std::fprintf(stderr, "error box: %s\n", qPrintable(error));
  }
  return ok && dialogs.errors.empty() ? 0 : 1;
}

// Renders the main window's pages (after a real count of a small sample tree, and the page
// "Sprachen" after a count by syntax of the same tree) and the about window into PNG files,
// headless. Usage: screenshots OUTPUT_FOLDER [FONT_POINTS]; with FONT_POINTS the pictures are
// taken at that font size and named "...-<FONT_POINTS>pt.png", to look at a large font.

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QLineEdit>
#include <QListWidget>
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
  // More languages for the page "Sprachen".
  WriteFile(
      root + "/tools/build.pl",
      "#!/usr/bin/perl\n# Builds the project.\nuse strict;\n\nmy @files = glob('src/*.cpp');\n"
      "print \"$_\\n\" for @files;\n\n=pod\n\nRun it from the top folder.\n\n=cut\n");
  WriteFile(root + "/web/index.php",
            "<?php\n// The start page.\n$title = 'Projekt';\n\n/* Shown as the page's heading. */\n"
            "echo \"<h1>$title</h1>\";\n");
  WriteFile(root + "/web/index.html",
            "<!DOCTYPE html>\n<html>\n<!-- The start page -->\n<body>\n\n<p>Projekt</p>\n"
            "</body>\n</html>\n");
  WriteFile(root + "/java/Main.java",
            "/**\n * The entry point.\n */\npublic class Main {\n\n  public static void "
            "main(String[] a) {"
            "\n    // Greets.\n    System.out.println(\"Hallo\");\n  }\n}\n");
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
  if (argc != 2 && argc != 3) {
    std::fprintf(stderr, "usage: screenshots OUTPUT_FOLDER [FONT_POINTS]\n");
    return 2;
  }
  const QString output = QString::fromLocal8Bit(argv[1]);
  QString suffix = QStringLiteral(".png");
  if (argc == 3) {
    QFont font = QApplication::font();
    font.setPointSize(QString::fromLocal8Bit(argv[2]).toInt());
    QApplication::setFont(font);
    suffix = QStringLiteral("-") + QString::fromLocal8Bit(argv[2]) + QStringLiteral("pt.png");
  }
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
  bool ok = Save(FMain, output + "/main-einstellungen" + suffix);
  FMain.findChild<QPushButton*>("btnCount")->click();
  pages->setCurrentIndex(1);
  ok = Save(FMain, output + "/main-ergebnis" + suffix) && ok;
  pages->setCurrentIndex(2);
  ok = Save(FMain, output + "/main-protokoll" + suffix) && ok;

  // The same tree by syntax, for more of its types.
  FMain.findChild<QCheckBox*>("cbxSyntax")->setChecked(true);
  auto* types = FMain.findChild<QListWidget*>("lbxFileTypes");
  for (int row = 0; row < types->count(); ++row) types->item(row)->setCheckState(Qt::Checked);
  FMain.findChild<QPushButton*>("btnCount")->click();
  pages->setCurrentIndex(3);
  ok = Save(FMain, output + "/main-sprachen" + suffix) && ok;

  FAbout.show();
  if (!QTest::qWaitForWindowExposed(&FAbout)) return 1;
  ok = Save(FAbout, output + "/about" + suffix) && ok;
  FAbout.hide();

  // The window would store its settings on closing; the whole folder goes away instead.
  temp.removeRecursively();
  for (const QString& error : dialogs.errors) {
    std::fprintf(stderr, "error box: %s\n", qPrintable(error));
  }
  return ok && dialogs.errors.empty() ? 0 : 1;
}

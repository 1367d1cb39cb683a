#include "platform/desktop_shell.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QtGlobal>
#include <ostream>
#include <string>
#include <vector>

namespace tallisk {
namespace {

// Only the PATH route is tested: every other route reaches the real desktop. PATH holds
// nothing but a folder with a fake "notepad", so no real program can be started even if a
// request went astray.
class DesktopShellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder_.isValid());
    savedPath_ = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(folder_.path()));
    // Records its arguments NUL-terminated, then renames the record into place so the test
    // never reads half of it.
    const QString script = folder_.filePath("notepad");
    QFile file(script);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(
        "#!/bin/sh\n"
        "record=\"${0%/*}/argv\"\n"
        "for a in \"$@\"; do printf '%s\\0' \"$a\"; done >\"$record.part\"\n"
        "/bin/mv \"$record.part\" \"$record\"\n");
    file.close();
    ASSERT_TRUE(file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
  }

  void TearDown() override { qputenv("PATH", savedPath_); }

  // The arguments the fake program received, waiting for it to run.
  std::vector<std::string> ReceivedArguments() {
    QFile record(folder_.filePath("argv"));
    for (int i = 0; i < 500 && !record.exists(); ++i) QThread::msleep(20);
    if (!record.open(QIODevice::ReadOnly)) {
      ADD_FAILURE() << "the fake program never ran";
      return {};
    }
    std::vector<std::string> arguments;
    const QByteArray bytes = record.readAll();
    for (const QByteArray& argument : bytes.split('\0'))
      arguments.push_back(argument.toStdString());
    arguments.pop_back();  // after the last terminator
    return arguments;
  }

  QTemporaryDir folder_;
  QByteArray savedPath_;
};

struct ArgumentCase {
  const char* name;
  std::string parameters;
  friend void PrintTo(const ArgumentCase& c, std::ostream* os) { *os << c.name; }
};

class DesktopShellArgumentTest : public DesktopShellTest,
                                 public ::testing::WithParamInterface<ArgumentCase> {};

TEST_P(DesktopShellArgumentTest, ProgramOnPathGetsTheParameterTextAsOneArgument) {
  const std::string& parameters = GetParam().parameters;
  DesktopShell shell;
  EXPECT_GT(shell.Open("notepad", parameters), 32);
  EXPECT_EQ(ReceivedArguments(), std::vector<std::string>{parameters});
}

std::string TwoHundredCharacters() {
  std::string text = "/tmp/";
  while (text.size() < 200) text += "Protokoll " + std::to_string(text.size()) + "/";
  text.resize(200);
  return text;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DesktopShellArgumentTest,
    ::testing::Values(ArgumentCase{"PlainPath", "/tmp/Verzeichnis.txt"},
                      ArgumentCase{"PathWithBlanks", "/tmp/Mein Ordner/Neues  Protokoll.txt"},
                      ArgumentCase{"TwoHundredCharacters", TwoHundredCharacters()},
                      ArgumentCase{"ShellCharacters", "a;b | $HOME 'x' \"y\" *.txt `id` \\"},
                      ArgumentCase{"Umlauts", "/tmp/Größe.txt"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DesktopShellTest, EmptyParameterTextGivesNoArgument) {
  DesktopShell shell;
  EXPECT_GT(shell.Open("notepad", ""), 32);
  EXPECT_TRUE(ReceivedArguments().empty());
}

TEST_F(DesktopShellTest, UnknownNameThatIsNoFileIsNotFound) {
  DesktopShell shell;
  EXPECT_EQ(shell.Open("tallisk-no-such-program", ""), 2);
  EXPECT_FALSE(QFile::exists(folder_.filePath("argv")));
}

}  // namespace
}  // namespace tallisk

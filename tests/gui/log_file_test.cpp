#include "gui/log_file.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <stdexcept>
#include <string>
#include <vector>

namespace tallisk {
namespace {

QByteArray ReadFile(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

struct LogCase {
  const char* name;
  std::vector<std::string> entries;
  QByteArray bytes;
};

TEST(LogFileTest, EveryEntryEndsWithCrLf) {
  const LogCase cases[] = {
      {"control", {"Suche /q/*.cpp", "x"}, "Suche /q/*.cpp\r\nx\r\n"},
      {"empty entry", {"a", ""}, QByteArray("a\r\n\r\n")},
      {"empty log", {}, QByteArray()},
      {"bytes unchanged",
       {"Gr\xC3\xB6\xC3\x9F"
        "e \xFF\t "},
       "Gr\xC3\xB6\xC3\x9F"
       "e \xFF\t \r\n"},
  };
  QTemporaryDir temp;
  for (const LogCase& c : cases) {
    const QString path = temp.path() + "/log.txt";
    SaveLogFile(path, c.entries);
    EXPECT_EQ(ReadFile(path), c.bytes) << c.name;
  }
}

TEST(LogFileTest, ReplacesAnExistingFile) {
  QTemporaryDir temp;
  const QString path = temp.path() + "/log.txt";
  SaveLogFile(path, {"first", "run", "longer"});
  SaveLogFile(path, {"b"});
  EXPECT_EQ(ReadFile(path), "b\r\n");
}

TEST(LogFileTest, FileThatCannotBeCreatedKeepsTheOldOne) {
  QTemporaryDir temp;
  // A folder where the file should be: it can be neither created nor replaced.
  const QString path = temp.path() + "/ordner";
  ASSERT_TRUE(QDir().mkpath(path + "/inhalt"));
  try {
    SaveLogFile(path, {"a"});
    FAIL() << "no error";
  } catch (const std::runtime_error& error) {
    const std::string prefix = "Datei \"" + path.toStdString() + "\" kann nicht erstellt werden. ";
    EXPECT_EQ(std::string(error.what()).substr(0, prefix.size()), prefix);
    EXPECT_GT(std::string(error.what()).size(), prefix.size());
    const char last = std::string(error.what()).back();
    EXPECT_TRUE(last != '.' && last != ' ' && last != '\n') << error.what();
  }
  EXPECT_TRUE(QDir(path + "/inhalt").exists());
}

}  // namespace
}  // namespace tallisk

#include "platform/reg_store.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/store_folder.h"

namespace tallisk {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

class RegStoreTest : public testing::StoreFolderTest {
 protected:
  std::set<std::string> FolderEntries() const {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder_)) {
      names.insert(entry.path().filename().string());
    }
    return names;
  }

  // Opens (creating) Software\Drevalk\Tallisk in `store`.
  static RegKey Section(RegStore& store) {
    RegKey key{};
    EXPECT_EQ(store.CreateKeyEx(HKEY_CURRENT_USER, "Software\\Drevalk\\Tallisk", &key),
              ERROR_SUCCESS);
    return key;
  }
  static RegResult Set(RegStore& store, RegKey key, const std::string& name, RegType type,
                       const std::string& data) {
    return store.SetValueEx(key, name, type, reinterpret_cast<const std::uint8_t*>(data.data()),
                            static_cast<std::uint32_t>(data.size()));
  }
  struct Stored {
    RegType type = REG_NONE;
    std::string data;
  };
  // The value as the two-step query returns it.
  static Stored Get(RegStore& store, RegKey key, const std::string& name) {
    Stored value;
    std::uint32_t size = 0;
    EXPECT_EQ(store.QueryValueEx(key, name, &value.type, nullptr, &size), ERROR_SUCCESS) << name;
    value.data.resize(size);
    EXPECT_EQ(store.QueryValueEx(key, name, &value.type,
                                 reinterpret_cast<std::uint8_t*>(value.data.data()), &size),
              ERROR_SUCCESS);
    return value;
  }
};

TEST_F(RegStoreTest, MissingFileIsAnEmptyStoreAndOpeningCreatesNothing) {
  RegStore store(file_);
  RegKey key{};
  EXPECT_EQ(store.OpenKeyEx(HKEY_CURRENT_USER, "Software\\Drevalk", &key), ERROR_FILE_NOT_FOUND);
  EXPECT_FALSE(fs::exists(folder_));
}

TEST_F(RegStoreTest, CreatingAKeyCreatesTheFolderAndWritesTheKeyWithItsParents) {
  RegStore store(file_);
  RegKey key{};
  ASSERT_EQ(store.CreateKeyEx(HKEY_CURRENT_USER, "Software\\Drevalk\\Tallisk\\Sub", &key),
            ERROR_SUCCESS);
  EXPECT_EQ(ReadFile(),
            "REGEDIT4\n\n"
            "[HKEY_CURRENT_USER\\Software\\Drevalk]\n\n"
            "[HKEY_CURRENT_USER\\Software\\Drevalk\\Tallisk]\n\n"
            "[HKEY_CURRENT_USER\\Software\\Drevalk\\Tallisk\\Sub]\n\n");
}

TEST_F(RegStoreTest, KeysBehaveAsRegistryKeys) {
  RegStore store(file_);
  RegKey drevalk{};
  RegKey other{};
  ASSERT_EQ(store.CreateKeyEx(HKEY_CURRENT_USER, "Software\\Drevalk", &drevalk), ERROR_SUCCESS);
  // Names compare case-insensitively and keep their first spelling.
  EXPECT_EQ(store.OpenKeyEx(HKEY_CURRENT_USER, "SOFTWARE\\drevalk", &other), ERROR_SUCCESS);
  EXPECT_EQ(store.CloseKey(other), ERROR_SUCCESS);
  EXPECT_EQ(store.CloseKey(other), ERROR_INVALID_HANDLE);
  EXPECT_EQ(store.OpenKeyEx(drevalk, "Tallisk", &other), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(store.OpenKeyEx(other, "Tallisk", &other), ERROR_INVALID_HANDLE);
  EXPECT_EQ(store.CreateKeyEx(drevalk, "TALLISK", &other), ERROR_SUCCESS);
  EXPECT_EQ(store.CreateKeyEx(drevalk, "Tallisk", &other), ERROR_SUCCESS);
  EXPECT_EQ(store.CreateKeyEx(drevalk, "\\Tallisk", &other), ERROR_BAD_PATHNAME);
  EXPECT_EQ(store.CreateKeyEx(drevalk, "a\nb", &other), ERROR_INVALID_PARAMETER);
  // The file holds nothing outside Software\Drevalk.
  EXPECT_EQ(store.CreateKeyEx(HKEY_CURRENT_USER, "Software\\Other", &other), ERROR_ACCESS_DENIED);
  EXPECT_EQ(store.OpenKeyEx(HKEY_CURRENT_USER, "Software\\Other", &other), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(ReadFile(),
            "REGEDIT4\n\n"
            "[HKEY_CURRENT_USER\\Software\\Drevalk]\n\n"
            "[HKEY_CURRENT_USER\\Software\\Drevalk\\TALLISK]\n\n");
}

TEST_F(RegStoreTest, QueryLearnsSizeFirstAndRefusesTooSmallBuffers) {
  RegStore store(file_);
  const RegKey key = Section(store);
  ASSERT_EQ(Set(store, key, "Pfad", REG_SZ, "/home/\0"s), ERROR_SUCCESS);
  RegType type = REG_NONE;
  std::uint32_t size = 0;
  EXPECT_EQ(store.QueryValueEx(key, "Fehlt", &type, nullptr, &size), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(store.QueryValueEx(key, "pfad", &type, nullptr, &size), ERROR_SUCCESS);
  EXPECT_EQ(type, REG_SZ);
  EXPECT_EQ(size, 7u);
  std::uint8_t small[3];
  size = sizeof small;
  EXPECT_EQ(store.QueryValueEx(key, "Pfad", &type, small, &size), ERROR_MORE_DATA);
  EXPECT_EQ(size, 7u);
}

struct ValueCase {
  const char* label;
  std::string name;
  RegType type;
  std::string data;
  std::string line;  // how the value stands in the file
  friend void PrintTo(const ValueCase& c, std::ostream* os) { *os << c.label; }
};

class RegStoreValueTest : public RegStoreTest, public ::testing::WithParamInterface<ValueCase> {};

// Every row: the file shows the value as regedit would, and a second store reads back the
// same type and the same bytes.
TEST_P(RegStoreValueTest, ValueIsWrittenAsRegeditWritesItAndReadsBackByteForByte) {
  const ValueCase& c = GetParam();
  {
    RegStore writer(file_);
    ASSERT_EQ(Set(writer, Section(writer), c.name, c.type, c.data), ERROR_SUCCESS);
  }
  EXPECT_EQ(ReadFile(),
            "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Drevalk]\n\n"
            "[HKEY_CURRENT_USER\\Software\\Drevalk\\Tallisk]\n" +
                c.line + "\n\n");
  RegStore reader(file_);
  const Stored stored = Get(reader, Section(reader), c.name);
  EXPECT_EQ(stored.type, c.type);
  EXPECT_EQ(stored.data, c.data);
}

INSTANTIATE_TEST_SUITE_P(
    Values, RegStoreValueTest,
    ::testing::Values(
        ValueCase{"PlainText", "Zeichenfolge", REG_SZ, "class\0"s, R"("Zeichenfolge"="class")"},
        ValueCase{"EmptyText", "Leer", REG_SZ, "\0"s, R"("Leer"="")"},
        ValueCase{"QuotesAndBackslashes", "Pfad", REG_SZ, "C:\\\"x\"\\\0"s,
                  R"("Pfad"="C:\\\"x\"\\")"},
        ValueCase{"BytesAbove127AreRaw",
                  "Gr\xc3\xb6\xc3\x9f"
                  "e",
                  REG_SZ, "\x80\xff\xc3\xa4\0"s,
                  "\"Gr\xc3\xb6\xc3\x9f"
                  "e\"=\"\x80\xff\xc3\xa4\""},
        ValueCase{"NameWithQuoteAndBackslash", "a\"b\\c", REG_SZ, "1\0"s, R"("a\"b\\c"="1")"},
        ValueCase{"DefaultValue", "", REG_SZ, "d\0"s, R"(@="d")"},
        ValueCase{"CarriageReturn", "V", REG_SZ, "a\rb\0"s, R"("V"=hex(1):61,0d,62,00)"},
        ValueCase{"LineFeed", "V", REG_SZ, "a\nb\0"s, R"("V"=hex(1):61,0a,62,00)"},
        ValueCase{"NulInside", "V", REG_SZ, "a\0b\0"s, R"("V"=hex(1):61,00,62,00)"},
        ValueCase{"NoFinalNul", "V", REG_SZ, "ab"s, R"("V"=hex(1):61,62)"},
        ValueCase{"TwoFinalNuls", "V", REG_SZ, "ab\0\0"s, R"("V"=hex(1):61,62,00,00)"},
        ValueCase{"ZeroSizeText", "V", REG_SZ, ""s, R"("V"=hex(1):)"},
        ValueCase{"ExpandableText", "V", REG_EXPAND_SZ, "%HOME%\0"s,
                  R"("V"=hex(2):25,48,4f,4d,45,25,00)"},
        ValueCase{"Dword", "Parsen", REG_DWORD, "\x78\x56\x34\x12"s, R"("Parsen"=dword:12345678)"},
        ValueCase{"DwordOfThreeBytes", "V", REG_DWORD, "abc"s, R"("V"=hex(4):61,62,63)"},
        ValueCase{"Binary", "V", REG_BINARY, "\0\xff"s, R"("V"=hex:00,ff)"},
        ValueCase{"EmptyBinary", "V", REG_BINARY, ""s, R"("V"=hex:)"},
        ValueCase{"Qword", "V", REG_QWORD, "\1\0\0\0\0\0\0\0"s,
                  R"("V"=hex(b):01,00,00,00,00,00,00,00)"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(RegStoreTest, LongValuesRoundTripAndHexListsWrapAt80Columns) {
  std::string text(100000, 'x');
  text += '\0';
  std::string binary;
  for (int i = 0; i < 3000; ++i) binary += static_cast<char>(i);
  {
    RegStore writer(file_);
    const RegKey key = Section(writer);
    ASSERT_EQ(Set(writer, key, "Text", REG_SZ, text), ERROR_SUCCESS);
    ASSERT_EQ(Set(writer, key, "Binary", REG_BINARY, binary), ERROR_SUCCESS);
  }
  std::istringstream lines(ReadFile());
  std::string line;
  int hex_lines = 0;
  while (std::getline(lines, line)) {
    if (line.rfind("\"Binary\"=hex:", 0) == 0 || line.rfind("  ", 0) == 0) {
      ++hex_lines;
      EXPECT_LE(line.size(), 80u) << line;
    }
  }
  EXPECT_GT(hex_lines, 100);
  RegStore reader(file_);
  const RegKey key = Section(reader);
  EXPECT_EQ(Get(reader, key, "Text").data, text);
  EXPECT_EQ(Get(reader, key, "Binary").data, binary);
}

TEST_F(RegStoreTest, ReadsAFileAsRegeditExportsIt) {
  const std::string exported =
      "REGEDIT4\r\n"
      "\r\n"
      "[HKEY_CURRENT_USER\\Software\\Drevalk]\r\n"
      "\r\n"
      "[HKEY_CURRENT_USER\\Software\\Drevalk\\Tallisk]\r\n"
      "\"Pfad\"=\"C:\\\\Quellen\\\\\"\r\n"
      "@=\"Standard\"\r\n"
      "\"Liste\"=hex(7):61,00,62,00,00,\\\r\n"
      "  00\r\n"
      "\"Zahl\"=dword:0000002A\r\n"
      "\"Bild\"=hex:00,01,\\\r\n"
      "  02\r\n"
      "\r\n";
  WriteFile(exported);
  RegStore store(file_);
  RegKey key{};
  ASSERT_EQ(store.OpenKeyEx(HKEY_CURRENT_USER, "Software\\Drevalk\\Tallisk", &key), ERROR_SUCCESS);
  EXPECT_EQ(Get(store, key, "Pfad").data, "C:\\Quellen\\\0"s);
  EXPECT_EQ(Get(store, key, "").data, "Standard\0"s);
  EXPECT_EQ(Get(store, key, "Liste").type, REG_MULTI_SZ);
  EXPECT_EQ(Get(store, key, "Liste").data, "a\0b\0\0\0"s);
  EXPECT_EQ(Get(store, key, "Zahl").data, "\x2a\0\0\0"s);
  EXPECT_EQ(Get(store, key, "Bild").data, "\0\1\2"s);
  EXPECT_EQ(ReadFile(), exported) << "reading never writes";

  ASSERT_EQ(Set(store, key, "Neu", REG_SZ, "1\0"s), ERROR_SUCCESS);
  EXPECT_EQ(ReadFile(),
            "REGEDIT4\n\n"
            "[HKEY_CURRENT_USER\\Software\\Drevalk]\n\n"
            "[HKEY_CURRENT_USER\\Software\\Drevalk\\Tallisk]\n"
            "\"Pfad\"=\"C:\\\\Quellen\\\\\"\n"
            "@=\"Standard\"\n"
            "\"Liste\"=hex(7):61,00,62,00,00,00\n"
            "\"Zahl\"=dword:0000002a\n"
            "\"Bild\"=hex:00,01,02\n"
            "\"Neu\"=\"1\"\n\n");
}

struct DamagedCase {
  const char* label;
  std::string text;
  friend void PrintTo(const DamagedCase& c, std::ostream* os) { *os << c.label; }
};

class RegStoreDamagedTest : public RegStoreTest,
                            public ::testing::WithParamInterface<DamagedCase> {};

// Every row: the key cannot be opened or created, and the file is left exactly as it was.
TEST_P(RegStoreDamagedTest, DamagedFileIsNeitherReadNorWritten) {
  const std::string damaged =
      "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Drevalk]\n" + GetParam().text;
  WriteFile(damaged);
  RegStore store(file_);
  RegKey key{};
  EXPECT_EQ(store.OpenKeyEx(HKEY_CURRENT_USER, "Software\\Drevalk", &key), ERROR_REGISTRY_CORRUPT);
  EXPECT_EQ(store.CreateKeyEx(HKEY_CURRENT_USER, "Software\\Drevalk", &key),
            ERROR_REGISTRY_CORRUPT);
  EXPECT_EQ(store.CreateKeyEx(HKEY_CURRENT_USER, "Software\\Drevalk\\Tallisk", &key),
            ERROR_REGISTRY_CORRUPT);
  EXPECT_EQ(ReadFile(), damaged);
  EXPECT_EQ(FolderEntries(), std::set<std::string>{"Tallisk.reg"});
}

INSTANTIATE_TEST_SUITE_P(
    Files, RegStoreDamagedTest,
    ::testing::Values(DamagedCase{"UnknownEscape", "\"Pfad\"=\"C:\\Temp\"\n"},
                      DamagedCase{"UnclosedQuote", "\"Pfad\"=\"abc\n"},
                      DamagedCase{"TextAfterValue", "\"Pfad\"=\"abc\" x\n"},
                      DamagedCase{"BadHexByte", "\"V\"=hex:0g\n"},
                      DamagedCase{"EmptyHexItem", "\"V\"=hex:00,,01\n"},
                      DamagedCase{"ContinuationAtEnd", "\"V\"=hex:00,\\\n"},
                      DamagedCase{"DwordTooLong", "\"V\"=dword:123456789\n"},
                      DamagedCase{"DeletedValue", "\"V\"=-\n"},
                      DamagedCase{"NoEquals", "\"V\" \"x\"\n"},
                      DamagedCase{"KeyOutsideDrevalk", "[HKEY_CURRENT_USER\\Software\\Other]\n"},
                      DamagedCase{"OtherRoot", "[HKEY_LOCAL_MACHINE\\Software\\Drevalk]\n"},
                      DamagedCase{"DeletedKey", "[-HKEY_CURRENT_USER\\Software\\Drevalk]\n"},
                      DamagedCase{"NulByte", "\"V\"=\"a\0\"\n"s},
                      DamagedCase{"StrayLine", "garbage\n"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(RegStoreTest, DamagedFileWithoutHeaderIsNotAStore) {
  WriteFile("Windows Registry Editor Version 5.00\n");
  RegStore store(file_);
  RegKey key{};
  EXPECT_EQ(store.CreateKeyEx(HKEY_CURRENT_USER, "Software\\Drevalk", &key),
            ERROR_REGISTRY_CORRUPT);
}

TEST_F(RegStoreTest, WritesLeaveNoTemporaryFilesAndKeepTheFilesPermissions) {
  RegStore store(file_);
  const RegKey key = Section(store);
  fs::permissions(file_, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  for (const char* value : {"1\0", "2\0", "3\0"}) {
    ASSERT_EQ(Set(store, key, "V", REG_SZ, std::string(value, 2)), ERROR_SUCCESS);
  }
  EXPECT_EQ(FolderEntries(), (std::set<std::string>{"Tallisk.reg", "Tallisk.reg.lock"}));
  EXPECT_EQ(fs::status(file_).permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST_F(RegStoreTest, LinkedStoreStaysALinkAndItsTargetIsWritten) {
  const fs::path target = root_ / "dotfiles" / "Tallisk.reg";
  fs::create_directories(target.parent_path());
  std::ofstream(target) << "REGEDIT4\n";
  fs::create_directories(folder_);
  fs::create_symlink(target, file_);
  RegStore store(file_);
  ASSERT_EQ(Set(store, Section(store), "V", REG_SZ, "1\0"s), ERROR_SUCCESS);
  EXPECT_TRUE(fs::is_symlink(file_));
  EXPECT_NE(ReadFile().find("\"V\"=\"1\"\n"), std::string::npos);
}

TEST_F(RegStoreTest, StoresOnOneFileNeverLoseEachOthersValues) {
  constexpr int kValuesPerWriter = 20;
  auto write = [this](const std::string& prefix) {
    RegStore store(file_);
    const RegKey key = Section(store);
    for (int i = 0; i < kValuesPerWriter; ++i) {
      EXPECT_EQ(Set(store, key, prefix + std::to_string(i), REG_SZ, prefix + '\0'), ERROR_SUCCESS);
    }
  };
  std::thread first(write, "a");
  std::thread second(write, "b");
  first.join();
  second.join();
  RegStore reader(file_);
  const RegKey key = Section(reader);
  for (const char* prefix : {"a", "b"}) {
    for (int i = 0; i < kValuesPerWriter; ++i) {
      EXPECT_EQ(Get(reader, key, prefix + std::to_string(i)).data, prefix + "\0"s);
    }
  }
}

}  // namespace
}  // namespace tallisk

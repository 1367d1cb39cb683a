/*
 * Checks the settings accessor that reads and writes texts and switches as values in a section
 * below one key. Tests mostly prepare a file through one RegStore, then open a second RegStore on
 * the same path, so what they read has passed through the file. Reads fall back to the caller's
 * default when a value is missing, while a wrong type or a failed write throws RegistryError. A
 * store that cannot be opened makes the accessor inert: reads give defaults and writes do nothing.
 */
#include "platform/reg_ini_file.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>

#include "support/store_folder.h"

namespace tallisk {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

// The leading backslash is part of the accessor's path only; the direct store calls below name the
// same key without it.
constexpr const char* kKey = "\\Software\\Drevalk";
constexpr const char* kSection = "Tallisk";

class RegIniFileTest : public testing::StoreFolderTest {
 protected:
  // Stores a value of any type the way another program might have left it.
  void SetRaw(const std::string& name, RegType type, const std::string& data) {
    // The value goes in through a store of its own, so a test's later store has to find it in the
    // file.
    RegStore store(file_);
    RegKey key{};
    ASSERT_EQ(store.CreateKeyEx(HKEY_CURRENT_USER, "Software\\Drevalk\\Tallisk", &key),
              ERROR_SUCCESS);
    // The data is stored at exactly the given length and no NUL is added, which lets a test leave
    // a text unterminated or empty.
    ASSERT_EQ(store.SetValueEx(key, name, type, reinterpret_cast<const std::uint8_t*>(data.data()),
                               static_cast<std::uint32_t>(data.size())),
              ERROR_SUCCESS);
  }
};

TEST_F(RegIniFileTest, FirstOpenCreatesTheSettingsKeyAndReadingCreatesNoSection) {
  RegStore store(file_);
  RegIniFile ini(store, kKey);
  ASSERT_TRUE(ini.IsOpen());
  EXPECT_EQ(ini.ReadString(kSection, "Zeichenfolge", "class"), "class");
  EXPECT_TRUE(ini.ReadBool(kSection, "Parsen", true));
  // Opening wrote the key itself, but the two reads that fell back to defaults added no section.
  EXPECT_EQ(ReadFile(), "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Drevalk]\n\n");

  // The first write creates the section, and the switch is stored as the text "0", not as a
  // number.
  ini.WriteBool(kSection, "Parsen", false);
  EXPECT_EQ(ReadFile(),
            "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Drevalk]\n\n"
            "[HKEY_CURRENT_USER\\Software\\Drevalk\\Tallisk]\n\"Parsen\"=\"0\"\n\n");
}

TEST_F(RegIniFileTest, WrittenTextIsARegSzWithOneNul) {
  RegStore store(file_);
  {
    // The block ends the accessor's life before the values are read directly from the store.
    RegIniFile ini(store, kKey);
    ini.WriteString(kSection, "Pfad", "/home/");
    ini.WriteBool(kSection, "Parsen", true);
  }
  RegKey key{};
  ASSERT_EQ(store.OpenKeyEx(HKEY_CURRENT_USER, "Software\\Drevalk\\Tallisk", &key), ERROR_SUCCESS);
  for (const auto& [name, data] : {std::pair{"Pfad", "/home/\0"s}, std::pair{"Parsen", "1\0"s}}) {
    RegType type = REG_NONE;
    // The size goes in as the room available, 16 bytes, and comes back as the bytes stored: 7 for
    // "/home/" with its NUL, 2 for "1". The question marks would show if too few bytes were
    // copied.
    std::string stored(16, '?');
    auto size = static_cast<std::uint32_t>(stored.size());
    ASSERT_EQ(
        store.QueryValueEx(key, name, &type, reinterpret_cast<std::uint8_t*>(stored.data()), &size),
        ERROR_SUCCESS);
    EXPECT_EQ(type, REG_SZ);
    EXPECT_EQ(stored.substr(0, size), data);
  }
}

// One row of the round trip; the two texts differ only where a NUL cuts the written one short.
struct TextCase {
  const char* label;
  std::string written;
  std::string read;  // the text stops at its first NUL
  friend void PrintTo(const TextCase& c, std::ostream* os) { *os << c.label; }
};

class RegIniFileTextTest : public RegIniFileTest, public ::testing::WithParamInterface<TextCase> {};

// Every row: a text written by one accessor comes back through a new store on the same file.
TEST_P(RegIniFileTextTest, TextRoundTrips) {
  {
    RegStore store(file_);
    // The accessor is a temporary and the store ends with the block, so nothing held in memory can
    // answer the read below.
    RegIniFile(store, kKey).WriteString(kSection, "Zeichenfolge", GetParam().written);
  }
  RegStore store(file_);
  RegIniFile ini(store, kKey);
  EXPECT_EQ(ini.ReadString(kSection, "Zeichenfolge", "class"), GetParam().read);
}

// The rows cover characters that a quoted text in the file has to escape or carry unchanged, bytes
// that are not valid UTF-8, and a text of 70001 characters. The literal with high bytes is split
// before "e" because e is a hex digit and would otherwise join the \x9f escape.
INSTANTIATE_TEST_SUITE_P(
    Texts, RegIniFileTextTest,
    ::testing::Values(TextCase{"Plain", "class", "class"}, TextCase{"Empty", "", ""},
                      TextCase{"Quotes", R"(say "hi")", R"(say "hi")"},
                      TextCase{"Backslashes", R"(C:\Quellen\\)", R"(C:\Quellen\\)"},
                      TextCase{"CarriageReturn", "a\rb", "a\rb"},
                      TextCase{"LineFeed", "a\nb\r\n", "a\nb\r\n"},
                      TextCase{"NulInside", "a\0b"s, "a"},
                      TextCase{"HighBytes",
                               "Gr\xc3\xb6\xc3\x9f"
                               "e \x80\xff",
                               "Gr\xc3\xb6\xc3\x9f"
                               "e \x80\xff"},
                      TextCase{"VeryLong", std::string(70000, 'z') + ";",
                               std::string(70000, 'z') + ";"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(RegIniFileTest, TextReadsFollowTheValueType) {
  // An expandable text comes back as stored; %HOME% is not replaced.
  SetRaw("Expand", REG_EXPAND_SZ, "%HOME%/x\0"s);
  SetRaw("NoNul", REG_SZ, "abc"s);
  SetRaw("TwoTexts", REG_SZ, "ab\0cd\0"s);
  // A value with no data reads as an empty text even when its type is a number, and not as the
  // default, because the value exists.
  SetRaw("EmptyDword", REG_DWORD, ""s);
  SetRaw("EmptyText", REG_SZ, ""s);
  RegStore store(file_);
  RegIniFile ini(store, kKey);
  EXPECT_EQ(ini.ReadString(kSection, "Expand", "d"), "%HOME%/x");
  EXPECT_EQ(ini.ReadString(kSection, "NoNul", "d"), "abc");
  EXPECT_EQ(ini.ReadString(kSection, "TwoTexts", "d"), "ab");
  EXPECT_EQ(ini.ReadString(kSection, "EmptyDword", "d"), "");
  EXPECT_EQ(ini.ReadString(kSection, "EmptyText", "d"), "");
  EXPECT_EQ(ini.ReadString(kSection, "Missing", "d"), "d");
  EXPECT_EQ(ini.ReadString("OtherSection", "Expand", "d"), "d");
}

TEST_F(RegIniFileTest, NonTextValueIsATypeError) {
  SetRaw("Parsen", REG_DWORD, "\1\0\0\0"s);
  // The bytes would pass as a text, but the type decides, so REG_BINARY is refused as well.
  SetRaw("Pfad", REG_BINARY, "/x"s);
  RegStore store(file_);
  RegIniFile ini(store, kKey);
  for (const char* name : {"Parsen", "Pfad"}) {
    try {
      ini.ReadString(kSection, name, "d");
      // Reached only when the read did not throw; without it a silent success would pass the test.
      ADD_FAILURE() << name << " read without error";
    } catch (const RegistryError& error) {
      EXPECT_EQ(error.what(), "Ungültiger Datentyp für '"s + name + "'");
    }
  }
  // A switch is read from text too, so a REG_DWORD holding 1 is an error and not true.
  EXPECT_THROW(ini.ReadBool(kSection, "Parsen", true), RegistryError);
}

struct SwitchCase {
  const char* label;
  std::string text;
  std::optional<bool> value;  // nullopt: the default applies
  friend void PrintTo(const SwitchCase& c, std::ostream* os) { *os << c.label; }
};

class RegIniFileSwitchTest : public RegIniFileTest,
                             public ::testing::WithParamInterface<SwitchCase> {};

// Every row is read with both defaults: a number gives its own answer, anything else the default.
TEST_P(RegIniFileSwitchTest, SwitchReadsAsAWholeNumber) {
  // The text gets its closing NUL here, so the rows hold just the characters to be parsed.
  SetRaw("Parsen", REG_SZ, GetParam().text + '\0');
  RegStore store(file_);
  RegIniFile ini(store, kKey);
  // With nullopt the result has to follow both defaults; with a value it has to ignore both.
  // Reading with one default alone could not tell a parsed answer from a fallback.
  for (const bool def : {false, true}) {
    EXPECT_EQ(ini.ReadBool(kSection, "Parsen", def), GetParam().value.value_or(def))
        << "default " << def;
  }
}

// Any number but zero is true, so "$10", which is 16, and "-1" are both true. Decimal text has to
// fit a signed 32-bit number: 2147483647 is the last that counts, and 2147483648 gives the
// default. Hex may fill all 32 bits, so $FFFFFFFF counts while $100000000 needs a 33rd bit.
// Leading blanks are accepted, but a tab, a trailing blank or a prefix without digits makes the
// text no number.
INSTANTIATE_TEST_SUITE_P(
    Switches, RegIniFileSwitchTest,
    ::testing::Values(
        SwitchCase{"One", "1", true}, SwitchCase{"Zero", "0", false}, SwitchCase{"Two", "2", true},
        SwitchCase{"MinusOne", "-1", true}, SwitchCase{"DollarHex", "$10", true},
        SwitchCase{"DollarHexZero", "$0", false}, SwitchCase{"XHex", "xFf", true},
        SwitchCase{"ZeroXHex", "0X1a", true}, SwitchCase{"LeadingBlanks", "  0", false},
        SwitchCase{"PlusZero", "+0", false}, SwitchCase{"MinusZero", "-0", false},
        SwitchCase{"LeadingZeros", "007", true}, SwitchCase{"Largest", "2147483647", true},
        SwitchCase{"Smallest", "-2147483648", true},
        SwitchCase{"TooLarge", "2147483648", std::nullopt},
        SwitchCase{"HexFillsAll32Bits", "$FFFFFFFF", true},
        SwitchCase{"HexTooLarge", "$100000000", std::nullopt},
        SwitchCase{"Empty", "", std::nullopt}, SwitchCase{"Word", "ja", std::nullopt},
        SwitchCase{"TrailingBlank", "0 ", std::nullopt},
        SwitchCase{"LeadingTab", "\t0", std::nullopt}, SwitchCase{"SignOnly", "-", std::nullopt},
        SwitchCase{"DollarOnly", "$", std::nullopt}, SwitchCase{"ZeroXOnly", "0x", std::nullopt},
        SwitchCase{"BadHexDigit", "$1g", std::nullopt}, SwitchCase{"Decimal", "1.0", std::nullopt}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(RegIniFileTest, MissingSwitchGivesTheDefault) {
  RegStore store(file_);
  RegIniFile ini(store, kKey);
  // The key exists here but the section does not, and that gives the default just as a missing
  // value does.
  EXPECT_FALSE(ini.ReadBool(kSection, "Parsen", false));
  EXPECT_TRUE(ini.ReadBool(kSection, "Parsen", true));
}

TEST_F(RegIniFileTest, WriteErrorsNameTheSectionOrTheValue) {
  RegStore store(file_);
  RegIniFile ini(store, kKey);
  ASSERT_TRUE(ini.IsOpen());
  try {
    // The section can be created, so the error comes from setting the value and names the value.
    ini.WriteString(kSection, "Zeile\nUmbruch", "x");
    ADD_FAILURE() << "a name with a line break was stored";
  } catch (const RegistryError& error) {
    EXPECT_STREQ(error.what(), "Fehler beim Setzen der Daten für 'Zeile\nUmbruch'");
  }
  // The store turns unreadable while the key is open: the section cannot be created.
  WriteFile("damaged");
  try {
    ini.WriteString(kSection, "Pfad", "/");
    ADD_FAILURE() << "a damaged store was written";
  } catch (const RegistryError& error) {
    EXPECT_STREQ(error.what(), "Erzeugung von Schlüssel Tallisk misslungen");
  }
  // The failed write must not replace the unreadable content with a fresh store.
  EXPECT_EQ(ReadFile(), "damaged");
}

TEST_F(RegIniFileTest, DamagedStoreIsNotOpenedAndLeftUntouched) {
  // The last line lacks its closing quote, which makes the whole file unreadable although its
  // header and key are well formed.
  const std::string damaged =
      "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Drevalk\\Tallisk]\r\n"
      "\"Pfad\"=\"/unclosed\r\n";
  WriteFile(damaged);
  RegStore store(file_);
  RegIniFile ini(store, kKey);
  EXPECT_FALSE(ini.IsOpen());
  // The file does show a Pfad, but nothing of a damaged store is used.
  EXPECT_EQ(ini.ReadString(kSection, "Pfad", "d"), "d");
  EXPECT_TRUE(ini.ReadBool(kSection, "Parsen", true));
  // Writes on an accessor that is not open neither throw nor touch the file.
  ini.WriteString(kSection, "Pfad", "/");
  ini.WriteBool(kSection, "Parsen", false);
  EXPECT_EQ(ReadFile(), damaged);
  // The store is the one entry in the folder, so no lock or temporary was left beside it.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1);
}

// One way to make a store unwritable. The function is a plain pointer, so its lambdas cannot
// capture and receive the paths as arguments.
struct UnwritableCase {
  const char* label;
  void (*prepare)(const fs::path& folder, const fs::path& file);
  bool needs_permissions;  // the row proves nothing for a user whom permissions do not bind
  friend void PrintTo(const UnwritableCase& c, std::ostream* os) { *os << c.label; }
};

class RegIniFileUnwritableTest : public RegIniFileTest,
                                 public ::testing::WithParamInterface<UnwritableCase> {};

TEST_P(RegIniFileUnwritableTest, StoreThatCannotBeWrittenIsNotOpened) {
  GetParam().prepare(folder_, file_);
  // This runs after the preparation. If folder and file are both still writable, as they are for
  // root, the removed permissions have no effect and the row is skipped. For an ordinary user one
  // of the two checks fails and the test goes on.
  if (GetParam().needs_permissions && ::access(folder_.c_str(), W_OK) == 0 &&
      (!fs::exists(file_) || ::access(file_.c_str(), W_OK) == 0)) {
    GTEST_SKIP() << "permissions do not bind this user";
  }
  RegStore store(file_);
  EXPECT_FALSE(RegIniFile(store, kKey).IsOpen());
}

INSTANTIATE_TEST_SUITE_P(
    Stores, RegIniFileUnwritableTest,
    ::testing::Values(
        UnwritableCase{"FolderBelowAFile",
                       [](const fs::path& folder, const fs::path&) {
                         // A plain file takes the folder's place, so no store can be created below
                         // it.
                         std::ofstream(folder) << "a file where the folder belongs";
                       },
                       false},
        UnwritableCase{"StoreIsAFolder",
                       [](const fs::path&, const fs::path& file) { fs::create_directories(file); },
                       false},
        UnwritableCase{"ReadOnlyFolder",
                       [](const fs::path& folder, const fs::path&) {
                         fs::create_directories(folder);
                         // Without the write permission the folder can be listed and entered, but
                         // no file can be created in it.
                         fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
                       },
                       true},
        UnwritableCase{"ReadOnlyFile",
                       [](const fs::path& folder, const fs::path& file) {
                         fs::create_directories(folder);
                         // The store is valid and already holds the key, so the missing write
                         // permission is the one reason left to refuse it, even though opening
                         // would have nothing to add.
                         std::ofstream(file)
                             << "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Drevalk]\n";
                         fs::permissions(file, fs::perms::owner_read);
                       },
                       true}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace tallisk

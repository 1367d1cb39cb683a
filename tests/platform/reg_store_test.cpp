/*
 * Drives RegStore through its registry-style calls on a real file and compares result codes,
 * values read back and the exact bytes left on disk. A test builds one or more stores on the
 * fixture's file_, opens a key directly or through Section, then writes with Set and reads with
 * Get. Where several stores share the file, the tests check what an already open key still sees
 * and that a write by one store keeps the values of the others.
 */
#include "platform/reg_store.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <thread>

#include "support/store_folder.h"

namespace tallisk {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

// The helpers check with EXPECT, since ASSERT can only be used in functions returning void and
// these hand back a value.
class RegStoreTest : public testing::StoreFolderTest {
 protected:
  // Opens (creating) Software\Drevalk\Tallisk in `store`.
  static RegKey Section(RegStore& store) {
    RegKey key{};
    // Creating a key that already exists simply opens it, so the same helper serves the first
    // writer and a later reader.
    EXPECT_EQ(store.CreateKeyEx(HKEY_CURRENT_USER, "Software\\Drevalk\\Tallisk", &key),
              ERROR_SUCCESS);
    return key;
  }
  // The stored size is data.size(), so a text gets its final NUL only when the caller includes it:
  // "a\0"s stores two bytes.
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
    // Without a buffer the call reports just type and size. That size then sizes the string and
    // goes into the second call as the buffer's capacity.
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
  // Parents come before their subkeys, and Software itself gets no section because the file starts
  // at Software\Drevalk.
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
  // `other` holds no open key here: it was closed above and the open just before this failed.
  EXPECT_EQ(store.OpenKeyEx(other, "Tallisk", &other), ERROR_INVALID_HANDLE);
  // This call creates the key and fixes its spelling; the next one finds the same key, so the file
  // lists TALLISK once.
  EXPECT_EQ(store.CreateKeyEx(drevalk, "TALLISK", &other), ERROR_SUCCESS);
  EXPECT_EQ(store.CreateKeyEx(drevalk, "Tallisk", &other), ERROR_SUCCESS);
  EXPECT_EQ(store.CreateKeyEx(drevalk, "\\Tallisk", &other), ERROR_BAD_PATHNAME);
  EXPECT_EQ(store.CreateKeyEx(drevalk, "a\nb", &other), ERROR_INVALID_PARAMETER);
  // The name alone uses up the whole limit, so with the parent's path in front it is too long.
  EXPECT_EQ(store.CreateKeyEx(drevalk, std::string(kMaxKeyNameLength, 'x'), &other),
            ERROR_INVALID_PARAMETER);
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
  // Six characters and the final NUL make the 7 bytes expected below.
  ASSERT_EQ(Set(store, key, "Pfad", REG_SZ, "/home/\0"s), ERROR_SUCCESS);
  RegType type = REG_NONE;
  std::uint32_t size = 0;
  EXPECT_EQ(store.QueryValueEx(key, "Fehlt", &type, nullptr, &size), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(store.QueryValueEx(key, "pfad", &type, nullptr, &size), ERROR_SUCCESS);
  EXPECT_EQ(type, REG_SZ);
  EXPECT_EQ(size, 7u);
  std::uint8_t small[3];
  // `size` works both ways: it goes in as the capacity, 3, and comes back as the 7 bytes needed,
  // so a caller can retry.
  size = sizeof small;
  EXPECT_EQ(store.QueryValueEx(key, "Pfad", &type, small, &size), ERROR_MORE_DATA);
  EXPECT_EQ(size, 7u);
}

TEST_F(RegStoreTest, OpeningAndReadingNeverWriteTheFile) {
  // CRLF line ends, the upper-case 2A and the absent section for Software\Drevalk all differ from
  // the store's own layout, so any rewrite would change the bytes.
  const std::string exported =
      "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Drevalk\\Tallisk]\r\n"
      "\"Pfad\"=\"C:\\\\Quellen\\\\\"\r\n\"Zahl\"=dword:0000002A\r\n\r\n";
  WriteFile(exported);
  RegStore store(file_);
  RegKey key{};
  ASSERT_EQ(store.OpenKeyEx(HKEY_CURRENT_USER, "Software\\Drevalk\\Tallisk", &key), ERROR_SUCCESS);
  EXPECT_EQ(Get(store, key, "Pfad").data, "C:\\Quellen\\\0"s);
  // A dword is held low byte first, so 0000002A becomes 2a 00 00 00.
  EXPECT_EQ(Get(store, key, "Zahl").data, "\x2a\0\0\0"s);
  // An empty subkey name stands for the key itself; as nothing new comes into being, even this
  // create call must leave the file alone.
  EXPECT_EQ(store.CreateKeyEx(key, "", &key), ERROR_SUCCESS);
  EXPECT_EQ(ReadFile(), exported);
  EXPECT_EQ(FolderEntries(), std::set<std::string>{"Tallisk.reg"});
}

// A text the reader refuses (each kind is in the reader's own tests) makes the store refuse to
// open any key, and the file stays exactly as it was.
TEST_F(RegStoreTest, DamagedFileIsNeitherReadNorWritten) {
  // The first text has a good header and key, but its value contains a single backslash before
  // "T", which is no known escape. The second fails at the header.
  for (const std::string& damaged :
       {"REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Drevalk]\n\"Pfad\"=\"C:\\Temp\"\n"s,
        "Windows Registry Editor Version 5.00\n"s}) {
    WriteFile(damaged);
    RegStore store(file_);
    RegKey key{};
    EXPECT_EQ(store.OpenKeyEx(HKEY_CURRENT_USER, "Software\\Drevalk", &key),
              ERROR_REGISTRY_CORRUPT);
    EXPECT_EQ(store.CreateKeyEx(HKEY_CURRENT_USER, "Software\\Drevalk", &key),
              ERROR_REGISTRY_CORRUPT);
    // This key would be new and need a write, so refusing it is what keeps the damaged text from
    // being replaced.
    EXPECT_EQ(store.CreateKeyEx(HKEY_CURRENT_USER, "Software\\Drevalk\\Tallisk", &key),
              ERROR_REGISTRY_CORRUPT);
    EXPECT_EQ(ReadFile(), damaged);
    EXPECT_EQ(FolderEntries(), std::set<std::string>{"Tallisk.reg"});
  }
}

TEST_F(RegStoreTest, AnOpenKeyAnswersFromItsReadingButAWriteKeepsOtherStoresValues) {
  RegStore first(file_);
  RegStore second(file_);
  // The key must be opened before `second` writes, or B would already be part of what `first` has
  // read.
  const RegKey first_key = Section(first);
  ASSERT_EQ(Set(second, Section(second), "B", REG_SZ, "b\0"s), ERROR_SUCCESS);
  std::uint32_t size = 0;
  EXPECT_EQ(first.QueryValueEx(first_key, "B", nullptr, nullptr, &size), ERROR_FILE_NOT_FOUND);

  // The write has to start from the file as it is now. Saving the older reading plus A would drop
  // B; afterwards the open key sees both.
  ASSERT_EQ(Set(first, first_key, "A", REG_SZ, "a\0"s), ERROR_SUCCESS);
  EXPECT_EQ(Get(first, first_key, "B").data, "b\0"s);
  // A third store has to read the file, which shows that both values reached the disk and not just
  // the memory of `first`.
  RegStore reader(file_);
  const RegKey key = Section(reader);
  EXPECT_EQ(Get(reader, key, "A").data, "a\0"s);
  EXPECT_EQ(Get(reader, key, "B").data, "b\0"s);
}

TEST_F(RegStoreTest, AFullStoreTakesNoFurtherKey) {
  std::string text = "REGEDIT4\n";  // Software\Drevalk and all but one of its subkeys
  // The loop names kMaxKeys - 1 subkeys, and their unnamed parent Software\Drevalk counts as one
  // more: with a limit of 4, the keys 1, 2 and 3 plus the parent.
  for (std::size_t i = 1; i < kMaxKeys; ++i) {
    text += "[HKEY_CURRENT_USER\\Software\\Drevalk\\" + std::to_string(i) + "]\n";
  }
  WriteFile(text);
  RegStore store(file_);
  RegKey key{};
  // The limit applies to new keys only; opening an existing one through the create call still
  // works.
  EXPECT_EQ(store.CreateKeyEx(HKEY_CURRENT_USER, "Software\\Drevalk\\1", &key), ERROR_SUCCESS);
  EXPECT_EQ(store.CreateKeyEx(HKEY_CURRENT_USER, "Software\\Drevalk\\Tallisk", &key),
            ERROR_NOT_ENOUGH_QUOTA);
  EXPECT_EQ(ReadFile(), text);
}

TEST_F(RegStoreTest, StoresOnOneFileNeverLoseEachOthersValues) {
  constexpr int kValuesPerWriter = 20;
  // Each thread has its own store and key, so the two meet only at the file. Every Set must take
  // in what the other thread has written since, or values vanish.
  auto write = [this](const std::string& prefix) {
    RegStore store(file_);
    const RegKey key = Section(store);
    for (int i = 0; i < kValuesPerWriter; ++i) {
      EXPECT_EQ(Set(store, key, prefix + std::to_string(i), REG_SZ, prefix + '\0'), ERROR_SUCCESS);
    }
  };
  std::thread first(write, "a");
  std::thread second(write, "b");
  // Both writers must be finished before the reader opens its key, because an open key answers
  // from what it read.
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

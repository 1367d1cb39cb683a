/*
 * Checks how a store file is changed and read on disk: permissions, links, the lock beside it,
 * leftover temporaries and changes made by others. SetV runs a whole change through RegFile, and
 * GetV looks at the document that the same RegFile last read. The tests then compare the folder's
 * entries and the file's bytes, since a write has to leave the store and its lock and nothing else
 * of its own.
 */
#include "platform/reg_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>

#include "support/store_folder.h"

namespace tallisk {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

constexpr const char* kDrevalk = "Software\\Drevalk";

class RegFileTest : public testing::StoreFolderTest {
 protected:
  // Sets the REG_SZ "V" of Software\Drevalk to `text` through `file`.
  static RegResult SetV(RegFile& file, const std::string& text) {
    return file.Change([&](RegDocument& doc, bool* changed) {
      *changed = doc.AddKey(kDrevalk);
      *changed = doc.FindKey(kDrevalk)->Put({"V", REG_SZ, text + '\0'}) || *changed;
      return ERROR_SUCCESS;
    });
  }
  // The bytes of the value "V" of Software\Drevalk as `file` last read it.
  static std::string GetV(const RegFile& file) {
    // Without a document, key or value the result is "<missing>", so a failed read shows up as a
    // text mismatch and not as a crash.
    const RegKeyData* key = file.document() ? file.document()->FindKey(kDrevalk) : nullptr;
    const RegValue* value = key ? key->Find("V") : nullptr;
    return value ? value->data : "<missing>";
  }
};

TEST_F(RegFileTest, WritesLeaveNoTemporaryFilesAndKeepTheFilesPermissions) {
  fs::create_directories(folder_);
  RegFile file(file_);
  ASSERT_EQ(SetV(file, "0"), ERROR_SUCCESS);
  EXPECT_EQ(fs::status(file_).permissions(), fs::perms::owner_read | fs::perms::owner_write)
      << "a new store is for its owner only";
  fs::permissions(file_, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  // The later writes must keep the added group read permission and not fall back to the owner-only
  // mode of a new store.
  for (const char* value : {"1", "2", "3"}) ASSERT_EQ(SetV(file, value), ERROR_SUCCESS);
  EXPECT_EQ(FolderEntries(), (std::set<std::string>{"Tallisk.reg", "Tallisk.reg.lock"}));
  EXPECT_EQ(fs::status(file_).permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST_F(RegFileTest, LinkedStoreStaysALinkAndItsTargetIsWritten) {
  const fs::path target = root_ / "dotfiles" / "Tallisk.reg";
  fs::create_directories(target.parent_path());
  // The target starts as a valid store without keys, so the change has something to read through
  // the link.
  std::ofstream(target) << "REGEDIT4\n";
  fs::create_directories(folder_);
  fs::create_symlink(target, file_);
  RegFile file(file_);
  ASSERT_EQ(SetV(file, "1"), ERROR_SUCCESS);
  // A temporary renamed over the link itself would have turned it into a plain file and left the
  // target old.
  EXPECT_TRUE(fs::is_symlink(file_));
  EXPECT_NE(ReadFile().find("\"V\"=\"1\"\n"), std::string::npos);
}

TEST_F(RegFileTest, ALockThatIsNoPlainFileIsRefusedAndLeftAlone) {
  const fs::path lock = folder_ / "Tallisk.reg.lock";
  const fs::path planted = root_ / "planted";
  // The link points at a file that does not exist, so opening it with creation would make
  // "planted"; a plain open of the FIFO could wait for a peer.
  const std::function<void()> plant[] = {
      [&] { fs::create_symlink(planted, lock); },
      [&] { ASSERT_EQ(::mkfifo(lock.c_str(), 0600), 0); },
      [&] { fs::create_directory(lock); },
  };
  for (const auto& make : plant) {
    // Each round starts from an empty folder, so one planted lock cannot affect the next.
    fs::remove_all(folder_);
    fs::create_directories(folder_);
    make();
    RegFile file(file_);
    EXPECT_EQ(SetV(file, "1"), ERROR_ACCESS_DENIED);
    EXPECT_FALSE(fs::exists(planted));
    EXPECT_FALSE(fs::exists(file_));
  }
}

TEST_F(RegFileTest, TheNextWriteRemovesTheTemporariesOfKilledWriters) {
  fs::create_directories(folder_);
  RegFile file(file_);
  ASSERT_EQ(SetV(file, "1"), ERROR_SUCCESS);
  const std::set<std::string> kept = {
      ".Tallisk.reg.Ab12c",   // too short for a temporary
      ".Tallisk.reg.Ab12c!",  // not a letter or digit
      ".Other.reg.Ab12cd",    // another store's
      "Tallisk.reg.Ab12cd",   // not hidden
  };
  for (const std::string& name : kept) std::ofstream(folder_ / name) << "REGEDIT4\n";
  // This name fits the pattern of a temporary, with six letters or digits at the end, but it is a
  // folder and has to stay.
  fs::create_directory(folder_ / ".Tallisk.reg.Dir123");
  std::ofstream(folder_ / ".Tallisk.reg.Ab12cd") << "REGEDIT4\n\n[HKEY_CURRENT_USER\\Softw";

  // The value is already "1", so SetV reports no change and the cleanup, which goes with a write,
  // does not run.
  ASSERT_EQ(SetV(file, "1"), ERROR_SUCCESS);
  EXPECT_TRUE(fs::exists(folder_ / ".Tallisk.reg.Ab12cd")) << "a change of nothing writes nothing";
  ASSERT_EQ(SetV(file, "2"), ERROR_SUCCESS);
  std::set<std::string> expected = kept;
  expected.insert({".Tallisk.reg.Dir123", "Tallisk.reg", "Tallisk.reg.lock"});
  EXPECT_EQ(FolderEntries(), expected);
}

TEST_F(RegFileTest, ReadsAFileChangedBehindItsBackAlsoWithTheSameSizeAndTime) {
  fs::create_directories(folder_);
  RegFile writer(file_);
  ASSERT_EQ(SetV(writer, "1"), ERROR_SUCCESS);
  RegFile reader(file_);
  // This first load gives the reader a document that could wrongly be kept at the second one.
  ASSERT_EQ(reader.Load(), ERROR_SUCCESS);
  EXPECT_EQ(GetV(reader), "1\0"s);

  const fs::file_time_type time = fs::last_write_time(file_);
  std::string text = ReadFile();
  // The digit is the sixth character of "V"="1", hence the offset of 5. Swapping one digit for
  // another keeps the file's size.
  text[text.find("\"V\"=\"1\"") + 5] = '2';
  WriteFile(text);
  // With the old time put back, neither size nor modification time tells the two contents apart.
  fs::last_write_time(file_, time);
  ASSERT_EQ(reader.Load(), ERROR_SUCCESS);
  EXPECT_EQ(GetV(reader), "2\0"s);
}

}  // namespace
}  // namespace tallisk

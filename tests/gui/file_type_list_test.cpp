/*
 * Checks how a list of ticked file masks is turned into two semicolon-terminated texts and back,
 * and where a new mask is inserted. Decoding is compared through Shown(), which makes ticks and
 * order readable in a failure; encoding and the round trip compare the structs themselves.
 */
#include "gui/file_type_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tallisk {
namespace {

// The list as "mask" or "[x] mask" per entry.
std::vector<std::string> Shown(const std::vector<FileType>& list) {
  std::vector<std::string> shown;
  for (const FileType& entry : list) shown.push_back((entry.ticked ? "[x] " : "") + entry.mask);
  return shown;
}

struct DecodeCase {
  const char* name;
  const char* types;
  const char* selection;
  std::vector<std::string> list;
};

TEST(FileTypeListTest, StoredTextsComeBackByTheRebuildRules) {
  // A mask is ticked when the selection text contains it anywhere: "*.html;" contains "*.h" and
  // "*.htm" but not "*.hpp". Sorting compares letters as upper case, which puts "_" (0x5F) behind
  // "b" (0x42 as "B").
  const DecodeCase cases[] = {
      {"control", "*.b;*.a;", "*.a;", {"[x] *.a", "*.b"}},
      {"tick is a substring test",
       "*.h;*.htm;*.html;*.hpp;",
       "*.html;",
       {"[x] *.h", "*.hpp", "[x] *.htm", "[x] *.html"}},
      {"php3 ticks php", "*.php;*.php3;*.pl;", "*.php3;", {"[x] *.php", "[x] *.php3", "*.pl"}},
      {"last entry without semicolon is lost", "*.a;*.b", "", {"*.a"}},
      {"leading semicolon restores nothing", ";*.a;", "*.a;", {}},
      {"empty entry ends the rebuild", "*.a;;*.b;", "", {"*.a"}},
      {"duplicates come back twice alike", "*.a;*.a;", "*.a;", {"[x] *.a", "[x] *.a"}},
      {"selection outside the list adds nothing", "*.a;", "*.z;", {"*.a"}},
      {"sorted case-insensitively", "b.x;_y.x;A.x;a.x;", "", {"A.x", "a.x", "b.x", "_y.x"}},
      {"nothing stored", "", "", {}},
      {"bytes kept", "*.\xE4;", "*.\xE4;", {"[x] *.\xE4"}},
  };
  for (const DecodeCase& c : cases) {
    EXPECT_EQ(Shown(DecodeFileTypes(c.types, c.selection)), c.list) << c.name;
  }
}

struct EncodeCase {
  const char* name;
  std::vector<FileType> list;
  StoredFileTypes stored;
};

TEST(FileTypeListTest, EveryEntryIsStoredWithItsSemicolon) {
  const EncodeCase cases[] = {
      {"control", {{"*.a", true}, {"*.b", false}}, {"*.a;*.b;", "*.a;"}},
      {"empty list", {}, {"", ""}},
      {"nothing ticked", {{"*.a", false}}, {"*.a;", ""}},
      {"semicolon inside a mask stays", {{"a;b", true}}, {"a;b;", "a;b;"}},
      {"duplicates stay", {{"*.a", true}, {"*.a", false}}, {"*.a;*.a;", "*.a;"}},
  };
  for (const EncodeCase& c : cases) {
    EXPECT_EQ(EncodeFileTypes(c.list), c.stored) << c.name;
  }
}

TEST(FileTypeListTest, ListIsRebuiltFromWhatItStored) {
  // The round trip needs a sorted list, since decoding sorts, and an unticked mask that is no part
  // of a ticked one: "*.a" does not occur in "*.cpp;*.h;".
  const std::vector<FileType> list = {{"*.a", false}, {"*.cpp", true}, {"*.h", true}};
  const StoredFileTypes stored = EncodeFileTypes(list);
  EXPECT_EQ(DecodeFileTypes(stored.types, stored.selection), list);
}

struct PlaceCase {
  const char* name;
  const char* mask;
  std::size_t place;
};

TEST(FileTypeListTest, NewMaskGoesBehindItsEquals) {
  // The list must already be sorted. Equal masks stand at 1 and 2, so another "*.h" goes to 3,
  // while "*.H" differs only in case and goes before them, to 1.
  const std::vector<FileType> list = {
      {"*.cpp", true}, {"*.h", false}, {"*.h", true}, {"_x", false}};
  const PlaceCase cases[] = {
      {"control", "*.hpp", 3},     {"first", "*.a", 0},
      {"behind equals", "*.h", 3}, {"upper case before lower", "*.H", 1},
      {"last", "zz", 3},           {"after underscore", "~", 4},
  };
  for (const PlaceCase& c : cases) {
    EXPECT_EQ(SortedPlace(list, c.mask), c.place) << c.name;
  }
}

}  // namespace
}  // namespace tallisk

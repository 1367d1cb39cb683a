/*
 * Checks the in-memory form of a store: a key with its values, a document of keys, and the sorting
 * of key paths into implicit, stored and outside. Keys and values are built by hand and compared
 * with exact lists, so order and spelling count as much as content. Put and AddKey report whether
 * they changed anything, and the tests rely on that result to tell a repeat from a real change.
 */
#include "platform/reg_document.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tallisk {
namespace {

// The values of `key` as "name=type:data", in their order.
std::vector<std::string> Describe(const RegKeyData& key) {
  std::vector<std::string> lines;
  for (const RegValue& value : key.values()) {
    // The type prints as its number, so "Pfad=2:b" is a REG_EXPAND_SZ holding b.
    lines.push_back(value.name + '=' + std::to_string(value.type) + ':' + value.data);
  }
  return lines;
}

TEST(RegKeyDataTest, ValuesKeepTheirFirstPlaceAndSpellingAndAreFoundInAnyAsciiCase) {
  RegKeyData key("Software\\Drevalk");
  EXPECT_TRUE(key.Put({"Pfad", REG_SZ, "a"}));
  EXPECT_TRUE(key.Put({"Zahl", REG_DWORD, "1234"}));
  EXPECT_FALSE(key.Put({"PFAD", REG_SZ, "a"})) << "the same type and data change nothing";
  // A name that differs only in case replaces type and data in place; the entry stays first and
  // stays "Pfad".
  EXPECT_TRUE(key.Put({"pfad", REG_EXPAND_SZ, "b"}));
  EXPECT_TRUE(key.Put({"\xc3\xa4", REG_SZ, "klein"}));
  EXPECT_TRUE(key.Put({"\xc3\x84", REG_SZ, "gross"})) << "only A to Z have a case";
  EXPECT_EQ(Describe(key), (std::vector<std::string>{"Pfad=2:b", "Zahl=4:1234", "\xc3\xa4=1:klein",
                                                     "\xc3\x84=1:gross"}));
  ASSERT_NE(key.Find("zAHL"), nullptr);
  EXPECT_EQ(key.Find("zAHL")->name, "Zahl");
  EXPECT_EQ(key.Find("Pfa"), nullptr);
  EXPECT_EQ(key.Find(""), nullptr);
}

TEST(RegDocumentTest, KeysAddTheirParentsKeepTheirFirstSpellingAndListParentsFirst) {
  RegDocument doc;
  EXPECT_TRUE(doc.AddKey("Software\\Drevalk\\A\\x"));
  EXPECT_FALSE(doc.AddKey("SOFTWARE\\DREVALK\\a"));
  EXPECT_TRUE(doc.AddKey("software\\drevalk\\a b"));
  // "_" lies between the upper and lower case letters in ASCII. It is expected after "A", so the
  // order compares letters in upper case.
  EXPECT_TRUE(doc.AddKey("Software\\Drevalk\\_"));
  std::vector<std::string> paths;
  for (const auto& [folded, key] : doc) paths.push_back(key.path());
  // Each key is spelled as the path that added it. "A\x" comes before "a b" although "\"
  // sorts after " ": children follow their parent.
  EXPECT_EQ(paths, (std::vector<std::string>{"Software\\Drevalk", "Software\\Drevalk\\A",
                                             "Software\\Drevalk\\A\\x", "software\\drevalk\\a b",
                                             "Software\\Drevalk\\_"}));
  ASSERT_NE(doc.FindKey("software\\DREVALK\\a\\X"), nullptr);
  EXPECT_EQ(doc.FindKey("software\\DREVALK\\a\\X")->path(), "Software\\Drevalk\\A\\x");
  EXPECT_EQ(doc.FindKey("Software\\Drevalk\\B"), nullptr);
  // Adding a key lists its parents from Software\Drevalk down, not Software itself.
  EXPECT_EQ(doc.FindKey("Software"), nullptr);
}

TEST(RegDocumentTest, ScopeOfAKeyPath) {
  // Whole path parts decide: "Software\DrevalkX" shares a prefix with the stored key but is
  // outside.
  const struct {
    const char* path;
    RegScope scope;
  } cases[] = {
      {"", RegScope::kImplicit},
      {"Software", RegScope::kImplicit},
      {"sOFTWARE", RegScope::kImplicit},
      {"Software\\Drevalk", RegScope::kStored},
      {"software\\drevalk\\Tallisk\\Sub", RegScope::kStored},
      {"Software\\DrevalkX", RegScope::kOutside},
      {"Software\\Other", RegScope::kOutside},
      {"Drevalk", RegScope::kOutside},
      {"Softwarex", RegScope::kOutside},
  };
  for (const auto& c : cases) EXPECT_EQ(ScopeOf(c.path), c.scope) << c.path;
}

}  // namespace
}  // namespace tallisk

// The language table: its look-ups by a file's name and by a language's name, and what the
// generator wrote into it.
#include "core/syntax/language.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>

#include "core/scan/line_masks.h"
#include "core/syntax/language_detect.h"
#include "core/syntax/syntax_counter.h"

namespace tallisk {
namespace {

TEST(LanguageTableTest, EveryLanguageMarksFewerThanSixteenBytesEach) {
  for (const Language& language : Languages()) {
    LineKinds kinds;
    MaskPattern pattern;
    // The judge is built only to fill the pattern; nothing is fed to it, so kinds plays no part.
    SyntaxCounter(language, kinds).AddToPattern(pattern);
    EXPECT_LT(pattern.codeCount, 16u) << language.name;
    EXPECT_LT(pattern.innerCount, 16u) << language.name;
  }
}

// The whole name goes before the extension: "CMakeLists.txt" is CMake though "x.txt" is Text. The
// capitals of "a.CPP" do not matter, only the last extension of "a.b.h" counts, and ".h" is a bare
// name without an extension, so it has no language.
TEST(LanguageTest, KnowsFilesByNameThenByExtension) {
  const struct {
    std::string_view file, language;
  } cases[] = {{"CMakeLists.txt", "CMake"},
               {"src/Makefile", "Makefile"},
               {"a.CPP", "C++"},
               {"x/.bashrc", "Shell"},
               {"a.b.h", "C"},
               {"u.pas", "Pascal"},
               {"u.pp", "Pascal"},
               {"x.txt", "Text"},
               {"Makefile.am", "Automake"},
               {".h", ""},
               {"noext", ""}};
  for (const auto& c : cases) {
    const Language* found = LanguageOfFile(c.file);
    EXPECT_EQ(found ? found->name : "", c.language) << c.file;
  }
}

TEST(LanguageTest, KnowsLanguagesByNameOrIdInAnyCase) {
  EXPECT_EQ(LanguageByName("c++")->id, "cpp");
  EXPECT_EQ(LanguageByName("CPP")->id, "cpp");
  EXPECT_EQ(LanguageByName("Visual Basic .NET")->id, "vbnet");
  // Free Pascal's files are Pascal too, but the name gives the language, not its variant.
  EXPECT_EQ(LanguageByName("pascal")->id, "pascal");
  EXPECT_EQ(LanguageByName("free-pascal")->id, "free-pascal");
  EXPECT_EQ(LanguageByName("no such language"), nullptr);
  EXPECT_EQ(LanguageByName(""), nullptr);
}

TEST(LanguageTableTest, HasManyLanguagesEachWithItsOwnIdAndName) {
  std::set<std::string_view> ids, names;
  std::size_t languages = 0;
  for (const Language& language : Languages()) {
    // Ids are unique over the whole table, variants included. A variant may share its language's
    // name, as "free-pascal" does with Pascal, so it is passed over before the names are checked
    // and is not counted towards the 250.
    EXPECT_TRUE(ids.insert(language.id).second) << language.id;
    if (language.variant) continue;
    ++languages;
    EXPECT_TRUE(names.insert(language.name).second) << language.name;
  }
  EXPECT_GE(languages, 250u);
}

// The bytes the table was written with are those the judge itself would mark.
TEST(LanguageTableTest, MaskBytesAreThoseTheJudgeFinds) {
  for (const Language& language : Languages()) {
    ASSERT_TRUE(language.masksGiven) << language.id;
    // A copy with masksGiven cleared makes the judge work the bytes out from the language's rules,
    // while the table's own entry hands over the stored ones. A rule changed without its stored
    // bytes shows up as a difference between the two.
    Language byHand = language;
    byHand.masksGiven = false;
    LineKinds kinds;
    MaskPattern own, given;
    SyntaxCounter(byHand, kinds).AddToPattern(own);
    SyntaxCounter(language, kinds).AddToPattern(given);
    // Compared as sets, since neither the order nor a repeated byte matters.
    const auto bytes = [](const char* b, std::size_t n) { return std::set<char>(b, b + n); };
    EXPECT_EQ(bytes(own.codeBytes, own.codeCount), bytes(given.codeBytes, given.codeCount))
        << language.id;
    EXPECT_EQ(bytes(own.innerBytes, own.innerCount), bytes(given.innerBytes, given.innerCount))
        << language.id;
  }
}

}  // namespace
}  // namespace tallisk

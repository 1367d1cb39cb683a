// The File-type list in the main window: "Neu", "Entf" and the way the list reaches the store.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>

#include "umain_fixture.h"

namespace tallisk::testing {
namespace {

// The store holds the types out of order, and the list shows them sorted, with "[x]" for those
// named in "Selected". Closing the window writes both entries back in list order, each type
// followed by a semicolon.
TEST_F(MainWindowTest, FileTypeListComesFromTheStoreAndGoesBackToIt) {
  Seed("Dateitypen", "*.b;*.a;");
  Seed("Selected", "*.a;");
  Open();
  EXPECT_EQ(FileTypes(), (std::vector<std::string>{"[x] *.a", "*.b"}));
  SetTicked("*.b", true);
  window_->close();
  EXPECT_EQ(Stored("Dateitypen"), "*.a;*.b;");
  EXPECT_EQ(Stored("Selected"), "*.a;*.b;");
}

struct NewTypeCase {
  const char* name;
  // nullopt is a cancelled dialog, which differs from confirming an empty text.
  std::optional<QString> answer;
  bool added;

  // Names the case in test listings, instead of the bytes of the object.
  friend void PrintTo(const NewTypeCase& c, std::ostream* os) { *os << c.name; }
};

class NewTypeTest : public MainWindowTest, public ::testing::WithParamInterface<NewTypeCase> {};

// The limit counts UTF-8 bytes and not characters.
TEST_P(NewTypeTest, AddsThreeToSixBytesOnly) {
  Open();
  const std::vector<std::string> before = FileTypes();
  dialogs_.inputAnswers = {GetParam().answer};
  Find<QPushButton>("btnNewFileType")->click();

  ASSERT_EQ(dialogs_.queries.size(), 1u);
  EXPECT_EQ(dialogs_.queries[0].caption, "Neuer Dateityp");
  EXPECT_EQ(dialogs_.queries[0].prompt, "Neuer Dateityp:");
  EXPECT_EQ(dialogs_.queries[0].text, "*.*");
  std::vector<std::string> expected = before;
  if (GetParam().added) expected.push_back(GetParam().answer->toStdString());
  std::vector<std::string> after = FileTypes();
  // Both lists are sorted because only the content matters here; the place of a new entry has its
  // own test.
  std::sort(expected.begin(), expected.end());
  std::sort(after.begin(), after.end());
  EXPECT_EQ(after, expected);
}

// "*.äö" has 4 characters but 2 + 2 * 2 = 6 bytes and is accepted, while one more letter makes 7
// and is refused. Blanks are counted and kept, and neither a missing mask nor a duplicate is a
// reason to refuse.
INSTANTIATE_TEST_SUITE_P(
    Editing, NewTypeTest,
    ::testing::Values(NewTypeCase{"ThreeBytes", "*.c", true},
                      NewTypeCase{"SixBytes", "*.html", true}, NewTypeCase{"TwoBytes", "*.", false},
                      NewTypeCase{"SevenBytes", "*.class", false}, NewTypeCase{"Empty", "", false},
                      NewTypeCase{"NoMask", "abc", true}, NewTypeCase{"Blanks", " *.x ", true},
                      NewTypeCase{"SixBytesOfUmlauts", "*.äö", true},
                      NewTypeCase{"SevenBytesOfUmlauts", "*.äöx", false},
                      NewTypeCase{"Duplicate", "*.cpp", true},
                      NewTypeCase{"Cancelled", std::nullopt, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The order ignores case: "*.HPP" stands between "*.h" and "*.htm", whereas byte order would put
// it first. The second "*.cpp" follows the ticked one and does not change its tick.
TEST_F(MainWindowTest, NewEntryLandsUntickedAtItsSortedPlace) {
  Open();
  dialogs_.inputAnswers = {"*.HPP", "*.cpp"};
  Find<QPushButton>("btnNewFileType")->click();
  Find<QPushButton>("btnNewFileType")->click();
  EXPECT_EQ(FileTypes(),
            (std::vector<std::string>{"[x] *.cpp", "*.cpp", "[x] *.h", "*.HPP", "*.htm", "*.html",
                                      "*.java", "*.pas", "*.php", "*.php3", "*.pl", "*.txt"}));
}

TEST_F(MainWindowTest, DeleteRemovesTheSelectedEntryOnly) {
  Open();
  auto* list = Find<QListWidget>("lbxFileTypes");
  auto* remove = Find<QPushButton>("btnDeleteFileType");
  remove->click();  // nothing selected
  EXPECT_EQ(list->count(), 10);

  QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                    list->visualItemRect(list->item(0)).center());  // "*.cpp", ticked
  remove->click();
  // The selection does not pass on to a neighbour after a deletion, so a second click removes
  // nothing.
  remove->click();  // nothing selected any more
  EXPECT_EQ(FileTypes(), (std::vector<std::string>{"[x] *.h", "*.htm", "*.html", "*.java", "*.pas",
                                                   "*.php", "*.php3", "*.pl", "*.txt"}));
  // An empty list has no selected entry either, and the button must cope with that.
  list->clear();
  remove->click();
  EXPECT_EQ(list->count(), 0);
}

}  // namespace
}  // namespace tallisk::testing

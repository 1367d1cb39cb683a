// Sample files that state their own answer in their first line (the second after a shebang):
// "code N comment N blank N". Each is found as its language by its name and content, and judged
// whole and fed in pieces.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "core/scan/line_masks.h"
#include "core/syntax/language_detect.h"
#include "core/syntax/syntax_counter.h"

namespace tallisk {

// Defined beside the judge's own tests.
void PrintTo(const LineKinds& kinds, std::ostream* os);

namespace {

std::vector<std::string> FixtureNames() {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(TALLISK_SYNTAX_FIXTURES)) {
    names.push_back(entry.path().filename().string());
  }
  // directory_iterator lists in no set order; sorting keeps the tests' order the same everywhere.
  std::sort(names.begin(), names.end());
  return names;
}

std::string Read(const std::string& name) {
  // Binary, so that CR LF and Ctrl-Z reach the judge as they stand.
  std::ifstream in(std::string(TALLISK_SYNTAX_FIXTURES) + "/" + name, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// piece must not be 0, or the loop would never move on. Each piece is a copy of its own with
// zeroed padding, so whatever spans two pieces has to be carried by the counter. Finish comes
// after the last one, for a line the file leaves open.
LineKinds Judged(const Language& language, const std::string& data, std::size_t piece) {
  LineKinds kinds;
  SyntaxCounter counter(language, kinds);
  for (std::size_t at = 0; at < data.size(); at += piece) {
    std::string block = data.substr(at, piece);
    const std::size_t size = block.size();
    block.resize(size + LineMaskPadding(0), '\0');
    counter.Feed(block.data(), size);
  }
  counter.Finish();
  return kinds;
}

class LanguageFixtureTest : public ::testing::TestWithParam<std::string> {};

TEST_P(LanguageFixtureTest, StatesItsOwnCounts) {
  const std::string text = Read(GetParam());
  const FileLanguage found = DetectLanguage(GetParam(), text, true);
  ASSERT_NE(found.language, nullptr) << GetParam();
  std::smatch answer;
  // Ends before the second line feed, or takes the whole text when there are fewer: with none at
  // all, npos + 1 is 0, so the second search starts over and fails too.
  const std::string head = text.substr(0, text.find('\n', text.find('\n') + 1));
  ASSERT_TRUE(
      std::regex_search(head, answer, std::regex(R"(code (\d+) comment (\d+) blank (\d+))")))
      << GetParam() << ": no answer in its first lines";
  const LineKinds expected{std::stoll(answer[1]), std::stoll(answer[2]), std::stoll(answer[3])};
  for (std::size_t piece : {text.size() + 1, std::size_t{1}, std::size_t{5}, std::size_t{64}}) {
    EXPECT_EQ(Judged(*found.language, text, piece), expected)
        << GetParam() << " as " << found.language->name << ", pieces of " << piece;
  }
}

// GoogleTest takes only letters, digits and underscores here: "a.h" becomes "a_h". Two files whose
// names differ just in such a character would get the same test name, which it refuses.
std::string TestName(const ::testing::TestParamInfo<std::string>& info) {
  std::string name;
  for (char c : info.param) name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(Fixtures, LanguageFixtureTest, ::testing::ValuesIn(FixtureNames()),
                         TestName);

}  // namespace
}  // namespace tallisk

/*
 * Checks that appending a field to a CSV record quotes it only for a comma, a quote or a line
 * break, and otherwise copies its bytes. Each case runs as its own test.
 */
#include "core/text/csv_field.h"

#include <gtest/gtest.h>

namespace tallisk {
namespace {

struct Case {
  // Becomes the test's name suffix, so it must be unique and made of letters, digits or
  // underscores.
  const char* name;
  std::string value;
  std::string field;
};

class CsvFieldTest : public ::testing::TestWithParam<Case> {};

TEST_P(CsvFieldTest, QuotesOnlyWhatRfc4180Needs) {
  // Starting with a filled record shows that the field is appended and earlier content survives.
  // Two quotes as value give six: each doubled, plus the enclosing pair.
  std::string record = "x,";
  AppendCsvField(record, GetParam().value);
  EXPECT_EQ(record, "x," + GetParam().field);
}

// Names that look like spreadsheet formulas stay as they are: the output keeps every byte.
INSTANTIATE_TEST_SUITE_P(
    Fields, CsvFieldTest,
    ::testing::Values(Case{"Plain", "/src/a.cpp", "/src/a.cpp"}, Case{"Empty", "", ""},
                      Case{"Comma", "a,b", "\"a,b\""}, Case{"Quote", "a\"b", "\"a\"\"b\""},
                      Case{"OnlyQuotes", "\"\"", "\"\"\"\"\"\""},
                      Case{"LineFeed", "a\nb", "\"a\nb\""},
                      Case{"CarriageReturn", "a\rb", "\"a\rb\""}, Case{"Tab", "a\tb", "a\tb"},
                      Case{"Blanks", " a ", " a "}, Case{"LeadingDash", "-a", "-a"},
                      Case{"LeadingEquals", "=1+1", "=1+1"},
                      Case{"InvalidUtf8", "\xff\xfe", "\xff\xfe"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tallisk

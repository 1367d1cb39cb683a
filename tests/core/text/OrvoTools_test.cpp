/*
 * Pins down the small text helpers behind sizes, numbers and paths, plus the calls that hand a
 * target to the shell. The formatting tests run tables of input and exact expected text, padding
 * blanks included. The other two touch state outside their arguments: the process's working
 * directory, and a recorder that stands in for the shell.
 */
#include "core/text/OrvoTools.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>

#include "support/recording_shell.h"
#include "support/temp_tree.h"

namespace tallisk {
namespace {

// A unit is left only once its value exceeds 1024, so 1024 is still "1024.00 Byte" and 1025
// becomes " 1.00 Kb". 1152 / 1024 = 1.125 shows the rounding, and 10238 / 1024 = 9.998 rounds up
// to a fifth character and so loses its leading blank. Above 2^40 a fixed text replaces the
// number; negative sizes stay in bytes, however large.
TEST(FormatFileSizeTest, WorkedExamples) {
  const std::pair<std::int64_t, const char*> cases[] = {
      {0, " 0.00 Byte"},
      {1, " 1.00 Byte"},
      {10, "10.00 Byte"},
      {999, "999.00 Byte"},
      {1023, "1023.00 Byte"},
      {1024, "1024.00 Byte"},
      {1025, " 1.00 Kb"},
      {1152, " 1.13 Kb"},
      {1536, " 1.50 Kb"},
      {10238, "10.00 Kb"},
      {36045, "35.20 Kb"},
      {38195, "37.30 Kb"},
      {std::int64_t{1} << 20, "1024.00 Kb"},
      {(std::int64_t{1} << 20) + 1, " 1.00 Mb"},
      {std::int64_t{1} << 30, "1024.00 Mb"},
      {(std::int64_t{1} << 30) + 1, " 1.00 Gb"},
      {5 * (std::int64_t{1} << 30), " 5.00 Gb"},
      {2147483647, " 2.00 Gb"},
      {std::int64_t{1} << 40, "1024.00 Gb"},
      {(std::int64_t{1} << 40) + 1, "Wert zu groß"},
      {INT64_MAX, "Wert zu groß"},
      {-5, "-5.00 Byte"},
      {-2147483648LL, "-2147483648.00 Byte"},
  };
  for (const auto& [bytes, text] : cases) EXPECT_EQ(FormatFileSize(bytes), text) << bytes;
}

// 1.125 and 0.125 are exact in binary, so they are true ties and tell rounding away from zero
// (1.13) from rounding to even (1.12). Five is a minimum width: "123456" is not cut.
TEST(FloatToFixedTest, RoundsHalvesAwayFromZeroAndPadsToFive) {
  const std::tuple<int, double, const char*> cases[] = {
      {2, 0, " 0.00"},       {2, 0.5, " 0.50"},    {2, 1.5, " 1.50"},     {2, 10, "10.00"},
      {2, 1023, "1023.00"},  {2, -5, "-5.00"},     {2, 1.125, " 1.13"},   {2, 0.125, " 0.13"},
      {2, -1.125, "-1.13"},  {2, 9.998, "10.00"},  {2, 99.999, "100.00"}, {0, 2.5, "    3"},
      {0, 123456, "123456"}, {3, 0.0005, "0.001"}, {1, 0.04, "  0.0"},
  };
  for (const auto& [decimals, value, text] : cases) {
    EXPECT_EQ(FloatToFixed(static_cast<std::uint8_t>(decimals), value), text) << value;
  }
}

// The input is text, and a leading minus must not count as a digit: "-123" gets no dot, while
// "-1234" does.
TEST(GroupThousandsTest, GroupsFromTheRight) {
  const std::pair<const char*, const char*> cases[] = {
      {"", ""},
      {"7", "7"},
      {"999", "999"},
      {"1000", "1.000"},
      {"123456", "123.456"},
      {"1234567", "1.234.567"},
      {"2147483647", "2.147.483.647"},
      {"-1234", "-1.234"},
      {"-123456", "-123.456"},
      {"-123", "-123"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(GroupThousands(in), out) << in;
}

// A path longer than the limit keeps its last `limit` bytes, drops what precedes the first slash
// among them, and gets "..." in front. For 16 bytes and limit 10 the tail "/ab/cdefgh" already
// starts with a slash, so the result has 13 bytes: the dots come on top of the limit. A tail
// without a slash is kept whole.
TEST(ShortenPathTest, CutsAtTheTailsFirstSlash) {
  const std::tuple<const char*, int, const char*> cases[] = {
      {"/Quellen/main.cpp", 60, "/Quellen/main.cpp"},
      {"/Projekte/Werkzeuge/Zaehler/Quellen/Oberflaeche/Dialoge", 50,
       ".../Werkzeuge/Zaehler/Quellen/Oberflaeche/Dialoge"},
      {"/Daten/ab/cdefgh", 10, ".../ab/cdefgh"},
      {"/Daten/x/abcdefghij", 10, "...abcdefghij"},
      {"/ab/cdefg", 10, "/ab/cdefg"},
      {"/ab/cdefgh", 10, "/ab/cdefgh"},                   // exactly the limit
      {"C:\\Daten\\x\\abcdefghij", 10, "...abcdefghij"},  // backslashes are plain bytes
      {"abc", 0, "..."},
  };
  for (const auto& [path, limit, out] : cases) {
    EXPECT_EQ(ShortenPath(path, static_cast<std::uint8_t>(limit)), out) << path;
  }
}

TEST(CurrentDirTest, IsTheWorkingDirectoryUnchanged) {
  testing::TempTree tree;
  const std::string dir = tree.Dir("Mit Blank");
  const std::string before = CurrentDir();
  ASSERT_EQ(chdir(dir.c_str()), 0);
  // EXPECT rather than ASSERT, so a mismatch still reaches the chdir back; the working directory
  // belongs to the whole process and would leak into later tests.
  EXPECT_EQ(CurrentDir(), dir);
  ASSERT_EQ(chdir(before.c_str()), 0);
}

TEST(ShellTest, HandsTargetsOverUnchanged) {
  testing::RecordingShell shell;
  const std::string longParameter(200, 'p');
  EXPECT_EQ(ShellOpen("notepad", longParameter), 42);
  ShellOpen("notepad", "/Eigene Dateien/Verzeichnis.txt");
  EXPECT_TRUE(OpenUrl(""));
  EXPECT_TRUE(OpenUrl("https://tallisk.example"));
  EXPECT_TRUE(SendMail("someone"));
  EXPECT_TRUE(SendMail(""));
  using Call = testing::RecordingShell::Call;
  // Comparing the whole list checks order and number of calls too. Empty targets are passed on
  // rather than dropped, and the mail prefix is put before an empty address as well.
  const std::vector<Call> expected = {
      {"notepad", longParameter},
      {"notepad", "/Eigene Dateien/Verzeichnis.txt"},
      {"", ""},
      {"https://tallisk.example", ""},
      {"MailTo:someone", ""},
      {"MailTo:", ""},
  };
  EXPECT_EQ(shell.calls, expected);
}

}  // namespace
}  // namespace tallisk

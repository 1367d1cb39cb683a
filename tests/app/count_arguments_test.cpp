/*
 * Checks how the words of a command line become a CountArguments or a UsageError with its exact
 * text. The tests hand their words to Parse, which builds the argv and calls ParseCountArguments,
 * so no file is counted here. Two tables drive parameterized suites, one for the words that --diff
 * takes as OLD and NEW and one for command lines that must be refused. A short table in a plain
 * test repeats some of the refusals in German.
 */
#include "app/count_arguments.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "support/message_language.h"

namespace tallisk {
namespace {

// Puts a program name in front, as main would get it, so the first word given is not mistaken for
// argv[0]. The pointers lead into the strings of `args`: nothing may be inserted once the loop has
// begun, and the result must not keep pointers into argv, since the strings die on return. No null
// pointer ends argv, so the parser has to go by the count.
CountArguments Parse(std::vector<std::string> args) {
  args.insert(args.begin(), "tallisk-count");
  std::vector<const char*> argv;
  for (const std::string& arg : args) argv.push_back(arg.c_str());
  return ParseCountArguments(static_cast<int>(argv.size()), argv.data());
}

// Options and their values are mixed so that only "src" is left over as a path. --exclude collects
// its values in the order given, while -t replaces the default masks: the result is "*.pas" alone,
// without "*.cpp" and "*.h".
TEST(CountArgumentsTest, FillsTheRunOptions) {
  const CountArguments a =
      Parse({"--gitignore", "--exclude", "build", "--exclude", "*_test.cpp", "-j", "3",
             "--keep-going", "--format", "json", "--summary", "-t", "*.pas", "src"});
  EXPECT_EQ(a.action, CountArguments::Action::kRun);
  EXPECT_EQ(a.paths, std::vector<std::string>{"src"});
  EXPECT_EQ(a.options.excludes, (std::vector<std::string>{"build", "*_test.cpp"}));
  EXPECT_EQ(a.options.jobs, 3u);
  EXPECT_TRUE(a.options.keepGoing);
  EXPECT_TRUE(a.options.gitignore);
  EXPECT_EQ(a.format, OutputFormat::kJson);
  EXPECT_TRUE(a.summaryOnly);
  EXPECT_EQ(a.options.fileTypes, std::vector<std::string>{"*.pas"});
  EXPECT_FALSE(a.joinFile.has_value());
}

TEST(CountArgumentsTest, DefaultsWhenNothingIsGiven) {
  const CountArguments a = Parse({});
  EXPECT_TRUE(a.paths.empty());
  // The default equals an explicit "-j 0".
  EXPECT_EQ(a.options.jobs, 0u);
  EXPECT_FALSE(a.options.keepGoing);
  EXPECT_FALSE(a.options.gitignore);
  EXPECT_TRUE(a.options.excludes.empty());
  EXPECT_EQ(a.format, OutputFormat::kReport);
  EXPECT_FALSE(a.summaryOnly);
  EXPECT_EQ(a.options.fileTypes, (std::vector<std::string>{"*.cpp", "*.h"}));
}

// The first "--" ends the options and is dropped; a second one is an ordinary path. In the last
// case "*.h" goes to -t, which leaves a, b, -c and "--".
TEST(CountArgumentsTest, AfterTwoDashesADirectoryMayBeginWithADash) {
  EXPECT_EQ(Parse({"--", "-src"}).paths, std::vector<std::string>{"-src"});
  EXPECT_EQ(Parse({"--", "--no-recurse=3"}).paths, std::vector<std::string>{"--no-recurse=3"});
  EXPECT_EQ(Parse({"a", "-t", "*.h", "b", "--", "-c", "--"}).paths,
            (std::vector<std::string>{"a", "b", "-c", "--"}));
}

// A value that looks like a switch with a value is a value all the same.
TEST(CountArgumentsTest, AValueMayLookLikeASwitchWithAValue) {
  // -s takes the next word whatever it looks like, so "--summary=1" becomes the search text and
  // only the bare "--summary" sets the flag. "--exclude=--keep-going=x" is split at its first "=",
  // which leaves "--keep-going=x" as the value. Refusing flags with values before the options have
  // taken theirs would reject both.
  const CountArguments a =
      Parse({"-s", "--summary=1", "--summary", "--exclude=--keep-going=x", "src"});
  EXPECT_EQ(a.options.searchText, "--summary=1");
  EXPECT_TRUE(a.summaryOnly);
  EXPECT_FALSE(a.options.keepGoing);
  EXPECT_EQ(a.options.excludes, std::vector<std::string>{"--keep-going=x"});
  EXPECT_EQ(a.paths, std::vector<std::string>{"src"});
}

TEST(CountArgumentsTest, JobsTakeAnyDecimalFormOfTheirNumber) {
  // Leading zeros change neither the value nor the limit, however many there are, and do not mean
  // octal: 1024 read that way would give 532.
  const std::pair<const char*, unsigned> cases[] = {
      {"0", 0}, {"0001", 1}, {"00001", 1}, {"1024", 1024}, {"000000000000000000000001024", 1024}};
  for (const auto& [text, jobs] : cases) EXPECT_EQ(Parse({"-j", text}).options.jobs, jobs) << text;
}

// A later -j or --format overwrites the earlier one, unlike --exclude, which collects, and --diff,
// which is refused the second time.
TEST(CountArgumentsTest, TheLastOfARepeatedValueHolds) {
  const CountArguments a = Parse({"-j", "5", "-j", "2", "--format", "csv", "--format", "report"});
  EXPECT_EQ(a.options.jobs, 2u);
  EXPECT_EQ(a.format, OutputFormat::kReport);
}

// The name becomes the end of the test's name, so it must be unique in the table and made of
// letters and digits only, as GoogleTest demands.
struct DiffCase {
  const char* name;
  std::vector<std::string> args;
  std::vector<std::string> diff;   // OLD and NEW as read
  std::vector<std::string> paths;  // the PATHs left
};

class CountArgumentsDiffTest : public ::testing::TestWithParam<DiffCase> {};

// Checks the leftover paths as well, so a word that lands on the wrong side fails twice.
TEST_P(CountArgumentsDiffTest, OldAndNewAreTheWordsAfterDiffWhateverFlagsStandAmongThem) {
  const CountArguments a = Parse(GetParam().args);
  EXPECT_EQ(a.diff, GetParam().diff);
  EXPECT_EQ(a.paths, GetParam().paths);
}

// Without --git, the options between the words are skipped together with their values: in "a -t
// *.c b" the mask goes to -t, and a and b become OLD and NEW. With --git, NEW has to follow OLD
// directly: "v1 v2 src" gives two revisions and a path, but "v1 --format csv src" gives one
// revision and a path. Options ahead of OLD change nothing in either mode, and a word before
// --diff stays a path.
INSTANTIATE_TEST_SUITE_P(
    CommandLines, CountArgumentsDiffTest,
    ::testing::Values(
        DiffCase{"Control", {"--diff", "a", "b"}, {"a", "b"}, {}},
        DiffCase{"FlagFirst", {"--find-renames", "--diff", "a", "b"}, {"a", "b"}, {}},
        DiffCase{"FlagAfterDiff", {"--diff", "--find-renames", "a", "b"}, {"a", "b"}, {}},
        DiffCase{"FlagBetween", {"--diff", "a", "--find-renames", "b"}, {"a", "b"}, {}},
        DiffCase{"OptionWithValueBetween", {"--diff", "a", "-t", "*.c", "b"}, {"a", "b"}, {}},
        DiffCase{"FlagLast", {"--diff", "a", "b", "--find-renames"}, {"a", "b"}, {}},
        DiffCase{"GivenWithEquals", {"--diff=a", "--summary", "b"}, {"a", "b"}, {}},
        DiffCase{"GitRevisionsAfterAFlag",
                 {"--git", "--diff", "--find-renames", "v1", "v2", "src"},
                 {"v1", "v2"},
                 {"src"}},
        DiffCase{"GitPathBeforeDiff",
                 {"src", "--git", "--diff", "--find-renames", "v1", "v2"},
                 {"v1", "v2"},
                 {"src"}},
        // With --git a word after OLD and an option is the PATH (OLD against the work tree).
        DiffCase{"GitRevisionAndPath",
                 {"--git", "--diff", "v1", "--format", "csv", "src"},
                 {"v1"},
                 {"src"}},
        DiffCase{"GitPathAfterTwoDashes",
                 {"--git", "--diff", "--find-renames", "v1", "--", "src"},
                 {"v1"},
                 {"src"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The name follows the same rules as in DiffCase. The message is compared whole, so rewording one
// in the program means changing it here too.
struct BadCase {
  const char* name;
  std::vector<std::string> args;
  std::string message;  // the English message, whole
};

class CountArgumentsUsageTest : public ::testing::TestWithParam<BadCase> {};

TEST_P(CountArgumentsUsageTest, IsAUsageError) {
  try {
    Parse(GetParam().args);
    // Reached only when no exception came; without it an accepted command line would pass the test
    // unnoticed.
    ADD_FAILURE() << "accepted";
  } catch (const UsageError& e) {
    EXPECT_EQ(e.what(), GetParam().message);
  }
}

// Messages use the long name of an option even when the short one was typed: "-t" alone complains
// about --type. In "-s -- --no-recurse=3" the "--" is the search text and does not end the
// options, so the flag with a value is still refused. A switch after --diff does not count as its
// OLD. For --jobs the limit applies to the number, not its length: "01025" is too large, whereas
// "0001" is accepted above, and a sign is refused even before a fitting number.
INSTANTIATE_TEST_SUITE_P(
    CommandLines, CountArgumentsUsageTest,
    ::testing::Values(
        BadCase{"FlagWithNumber",
                {"--no-recurse=3"},
                "option --no-recurse takes no value: --no-recurse=3"},
        BadCase{"FlagWithTrue",
                {"--keep-going=true"},
                "option --keep-going takes no value: --keep-going=true"},
        BadCase{"FlagWithNothing", {"--summary="}, "option --summary takes no value: --summary="},
        BadCase{"FlagWithValueAfterASearchForTwoDashes",
                {"-s", "--", "--no-recurse=3", "src"},
                "option --no-recurse takes no value: --no-recurse=3"},
        BadCase{"EmptyPath", {""}, "a PATH must not be empty"},
        BadCase{"EmptyPathAmongOthers", {"src", "--", ""}, "a PATH must not be empty"},
        BadCase{"JoinOfTwoPaths",
                {"--join", "all.txt", "a", "b"},
                "--join joins the files of one directory only"},
        BadCase{"ByTypeInCsvWithoutSummary",
                {"--by-type", "--format", "csv"},
                "--by-type needs --summary with --format csv (one table per output)"},
        BadCase{"ByLanguageInCsvWithoutSummary",
                {"--by-language", "--format", "csv"},
                "--by-language needs --summary with --format csv (one table per output)"},
        BadCase{"ByLanguageAndByTypeInCsv",
                {"--by-language", "--by-type", "--summary", "--format", "csv"},
                "--by-type and --by-language make two tables with --format csv: only one of "
                "them (one table per output)"},
        BadCase{"ByLanguageOfAJoin",
                {"--by-language", "--join", "all.txt"},
                "--by-language applies to a count only, not to --join"},
        BadCase{"SyntaxWithValue", {"--syntax=1"}, "option --syntax takes no value: --syntax=1"},
        BadCase{"HelpWithValue", {"--help=1"}, "option --help takes no value: --help=1"},
        BadCase{
            "VersionWithValue", {"--version=x"}, "option --version takes no value: --version=x"},
        BadCase{"UnknownOption", {"--bogus", "src"}, "unknown option: --bogus"},
        BadCase{"TypeWithoutMask", {"-t"}, "option --type needs a value"},
        BadCase{"DiffWithoutStates", {"--diff", "--summary"}, "option --diff needs a value"},
        BadCase{"DiffTwice",
                {"--diff", "a", "b", "--diff", "c"},
                "--diff is given once: --diff OLD [NEW]"},
        BadCase{"DiffWithAnEmptyState", {"--diff", "", "b"}, "a PATH must not be empty"},
        BadCase{"DiffOfThreeFolders",
                {"--diff", "a", "--summary", "b", "c"},
                "--diff compares OLD with NEW; a PATH goes only with --git"},
        BadCase{"JoinWithoutFile", {"--join="}, "option --join needs a value"},
        BadCase{"UnknownFormat",
                {"--format", "xml"},
                "unknown format for --format: \"xml\" (allowed are report, csv, json, markdown "
                "and html)"},
        BadCase{"UnknownCommentKind",
                {"-c", "hash"},
                "unknown comment kind for --comment: \"hash\" (allowed are /*, block, //, "
                "line, { and brace)"},
        BadCase{
            "NegativeJobs", {"-j", "-1"}, "--jobs takes a whole number from 0 to 1024, not \"-1\""},
        BadCase{"JobsNotANumber",
                {"--jobs", "x"},
                "--jobs takes a whole number from 0 to 1024, not \"x\""},
        BadCase{"JobsWithSign",
                {"--jobs=+2"},
                "--jobs takes a whole number from 0 to 1024, not \"+2\""},
        BadCase{"TooManyJobsWithLeadingZeros",
                {"-j", "01025"},
                "--jobs takes a whole number from 0 to 1024, not \"01025\""},
        BadCase{"TooManyJobs",
                {"-j", "99999999999"},
                "--jobs takes a whole number from 0 to 1024, not \"99999999999\""}),
    [](const auto& info) { return std::string(info.param.name); });

// The same table in German: the catalog's texts, with the values filled in.
TEST(CountArgumentsTest, UsageErrorsAreGermanUnderAGermanLocale) {
  // Must stand before the first Parse and live through the loop, since the messages are expected
  // in German there.
  testing::MessageLanguage german("de");
  // Option names and typed values stay as they are in German; the placeholder PATH becomes PFAD.
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"--no-recurse=3"}, "Die Option --no-recurse nimmt keinen Wert an: --no-recurse=3"},
      {{"--bogus"}, "Unbekannte Option: --bogus"},
      {{"-t"}, "Die Option --type verlangt einen Wert"},
      {{"--diff", "", "b"}, "Ein PFAD darf nicht leer sein"},
      {{"-j", "x"}, "--jobs verlangt eine ganze Zahl von 0 bis 1024, nicht \"x\""},
      {{"--by-type", "--format", "csv"},
       "--by-type verlangt bei --format csv auch --summary (eine Tabelle je Ausgabe)"},
  };
  for (const auto& [args, message] : cases) {
    try {
      // Parse takes its words by value, so the program name it inserts does not get into the
      // table.
      Parse(args);
      ADD_FAILURE() << args[0] << " accepted";
    } catch (const UsageError& e) {
      EXPECT_EQ(e.what(), message);
    }
  }
}

TEST(CountArgumentsTest, HelpAndVersionAreActions) {
  EXPECT_EQ(Parse({"--help"}).action, CountArguments::Action::kHelp);
  // Help wins over the unknown option behind it: "--bogus" alone is a usage error, but after "-h"
  // it is not reported.
  EXPECT_EQ(Parse({"-h", "--bogus"}).action, CountArguments::Action::kHelp);
  EXPECT_EQ(Parse({"--version"}).action, CountArguments::Action::kVersion);
}

}  // namespace
}  // namespace tallisk

#include "app/count_help.h"

#include <gtest/gtest.h>
#include <CLI/CLI.hpp>

#include <algorithm>
#include <sstream>
#include <string>

#include "app/count_arguments.h"
#include "support/message_language.h"

namespace tallisk {
namespace {

// The options' section of a help: each option's names in one column, two blanks wider than the
// longest, its description beside them broken at blanks before the 80th column and indented
// to that column; help and version last.
TEST(CountHelpTest, OptionsStandInOneColumnWithTheirDescriptionsWrapped) {
  CLI::App app;
  app.set_help_flag("-h,--help", "Hilfe");
  app.set_version_flag("--version", "1", "Version");
  std::string value;
  bool flag = false;
  // 79 columns up to "öl" when a character is a code point, 81 when counted in bytes.
  app.add_option("-x,--extra", value,
                 "eins zwei drei vier fünf sechs sieben acht neun zehn elf öl und mehr")
      ->type_name("WERT");
  app.add_flag("--flag", flag, "kurz");
  const std::string help = CountHelp(app);
  const std::size_t options = help.find("\nOptions:\n");
  ASSERT_NE(options, std::string::npos);
  EXPECT_EQ(help.substr(options + 10, help.find("\n\n", options) - options - 9),
            "  -x, --extra WERT  eins zwei drei vier fünf sechs sieben acht neun zehn elf öl\n"
            "                    und mehr\n"
            "      --flag        kurz\n"
            "  -h, --help        Hilfe\n"
            "      --version     Version\n");
}

// A terminal of 80 columns shows the help unbroken; a character is a code point of UTF-8.
TEST(CountHelpTest, HelpFitsEightyColumns) {
  std::string text = CountHelpText();
  {
    testing::MessageLanguage german("de");
    text += CountHelpText();
  }
  std::istringstream help(text);
  for (std::string line; std::getline(help, line);) {
    const auto columns =
        std::count_if(line.begin(), line.end(), [](unsigned char c) { return (c & 0xC0) != 0x80; });
    EXPECT_LE(columns, 80) << line;
  }
}

// help2man makes the man page from this text: it needs the "Usage:" line first, an options
// section with every option, and the examples.
TEST(CountHelpTest, HelpIsLaidOutForHelp2man) {
  const std::string help = CountHelpText();
  EXPECT_EQ(help.rfind("Usage: tallisk-count [OPTION]... [PATH]...\n", 0), 0u) << help;
  const std::size_t options = help.find("\nOptions:\n");
  const std::size_t examples = help.find("\nExamples:\n  tallisk-count ");
  ASSERT_NE(options, std::string::npos);
  ASSERT_NE(examples, std::string::npos);
  for (const char* option :
       {"  -t, --type MASK  ", "      --no-recurse  ", "      --no-blank-lines  ",
        "      --no-comment-lines  ", "  -c, --comment KIND  ", "  -s, --search TEXT  ",
        "      --exclude MASK  ", "      --join FILE  ", "      --format FORMAT  ",
        "      --summary  ", "      --by-type  ", "      --gitignore  ", "      --syntax  ",
        "      --by-language  ", "  -j, --jobs N  ", "      --keep-going  ", "  -h, --help  ",
        "      --version  "}) {
    const std::size_t at = help.find(std::string("\n") + option);
    EXPECT_TRUE(at > options && at < examples) << option;
  }
  // The completion's own option is not one to show.
  EXPECT_EQ(help.find("--complete-words"), std::string::npos);
}

// Under a German locale the whole help is German, laid out the same way: help2man makes the
// German page from it.
TEST(CountHelpTest, HelpIsGermanUnderAGermanLocale) {
  const std::string english = CountHelpText();
  testing::MessageLanguage german("de");
  const std::string help = CountHelpText();
  EXPECT_EQ(help.rfind("Aufruf: tallisk-count [OPTIONEN] [PFAD...]\n", 0), 0u) << help;
  for (const char* part :
       {"\nOptionen:\n", "\nFormate:\n", "\nExit-Status:\n", "\nBeispiele:\n",
        "\n  -t, --type MUSTER ", "\n  -h, --help  ", "diese Hilfe zeigen und beenden\n"}) {
    EXPECT_NE(help.find(part), std::string::npos) << part;
  }
  // No line of the English help stays, but for those that hold only names, formats and
  // examples.
  std::istringstream lines(help);
  for (std::string line; std::getline(lines, line);) {
    if (line.find_first_of("abcdefghijklmnopqrstuvwxyz") == std::string::npos) continue;
    if (line.starts_with("  tallisk-count ") || line.find_first_of("-{") != std::string::npos) {
      continue;
    }
    EXPECT_EQ(english.find("\n" + line + "\n"), std::string::npos) << line;
  }
}

}  // namespace
}  // namespace tallisk

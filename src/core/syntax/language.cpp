#include "core/syntax/language.h"

#include <string>

#include "platform/ascii_case.h"

namespace tallisk {

namespace {

using enum Delimiting;
using enum MarkerStart;

// The table, built on first use: a run that judges no syntax does not pay for it at start.
const std::vector<Language>& Table() {
  // Pieces many languages share.
  static const LineComment kSlashes{"//"};
  static const LineComment kHash{"#"};
  static const LineComment kDashes{"--"};
  static const BlockComment kSlashStar{"/*", "*/"};
  static const BlockComment kNestedSlashStar{"/*", "*/", true};
  static const StringLiteral kDoubleQuoted{"\"", "\"", '\\'};
  static const StringLiteral kSingleQuoted{"'", "'", '\\'};
  static const StringLiteral kDoubleQuotedLines{"\"", "\"", '\\', true};
  static const StringLiteral kSingleQuotedLines{"'", "'", '\\', true};
  // C's character constants, with their encoding prefixes; a "'" after a name or a number is a
  // digit separator (C23, C++14) or an error, not a constant.
  static const StringLiteral kCChar{"'", "'", '\\', false, kFixed, {"u8", "L", "u", "U", ""}, true};
  static const StringLiteral kCppRawString{
      "\"", "", 0, true, kCppRaw, {"u8R", "LR", "uR", "UR", "R"}, true};
  // JavaScript's template literals, with code in ${ ... }; its regex literals, on one line.
  static const StringLiteral kTemplate{"`", "`", '\\', true, kFixed, {}, false, false, "${", "}"};
  static const StringLiteral kJsRegex{"/", "/", '\\', false, kRegex};
  static const std::vector<std::string_view> kJsWordsBeforeRegex = {
      "return", "typeof", "instanceof", "in",   "of",    "new",   "delete", "void",
      "throw",  "case",   "do",         "else", "yield", "await", "extends"};

  static const std::vector<Language> table = {
      {"C", {"c", "h"}, {}, {kSlashes}, {kSlashStar}, {kDoubleQuoted, kCChar}},
      {"C++",
       {"cpp", "cc", "cxx", "c++", "cp", "hpp", "hh", "hxx", "h++", "inl", "ipp", "tcc", "ixx",
        "cppm"},
       {},
       {kSlashes},
       {kSlashStar},
       {kCppRawString, kDoubleQuoted, kCChar}},
      {"Objective-C", {"m"}, {}, {kSlashes}, {kSlashStar}, {kDoubleQuoted, kCChar}},
      {"Objective-C++",
       {"mm"},
       {},
       {kSlashes},
       {kSlashStar},
       {kCppRawString, kDoubleQuoted, kCChar}},
      {"Java",
       {"java"},
       {},
       {kSlashes},
       {kSlashStar},
       {{"\"\"\"", "\"\"\"", '\\', true}, kDoubleQuoted, kSingleQuoted}},
      {"C#",
       {"cs"},
       {},
       {kSlashes},
       {kSlashStar},
       // Verbatim strings, in which "" stands for a quote; raw strings of three quotes or more.
       {{"\"", "\"", 0, true, kFixed, {"$@", "@$", "@"}, false, true},
        {"\"", "", 0, true, kQuoteRun},
        kDoubleQuoted,
        kSingleQuoted}},
      {"JavaScript",
       {"js", "mjs", "cjs", "jsx"},
       {},
       {kSlashes},
       {kSlashStar},
       {kDoubleQuoted, kSingleQuoted, kTemplate, kJsRegex},
       0,
       false,
       kJsWordsBeforeRegex},
      {"TypeScript",
       {"ts", "mts", "cts", "tsx"},
       {},
       {kSlashes},
       {kSlashStar},
       {kDoubleQuoted, kSingleQuoted, kTemplate, kJsRegex},
       0,
       false,
       kJsWordsBeforeRegex},
      {"Go",
       {"go"},
       {},
       {kSlashes},
       {kSlashStar},
       {kDoubleQuoted, {"`", "`", 0, true}, kSingleQuoted}},
      {"Rust",
       {"rs"},
       {},
       {kSlashes},
       {kNestedSlashStar},
       {{"\"", "\"", 0, true, kRustRaw}, kDoubleQuotedLines, {"'", "'", '\\', false, kShortChar}}},
      {"Swift",
       {"swift"},
       {},
       {kSlashes},
       {kNestedSlashStar},
       {{"\"\"\"", "\"\"\"", '\\', true}, kDoubleQuoted}},
      {"Kotlin",
       {"kt", "kts"},
       {},
       {kSlashes},
       {kNestedSlashStar},
       {{"\"\"\"", "\"\"\"", 0, true}, kDoubleQuoted, kSingleQuoted}},
      {"Scala",
       {"scala", "sc"},
       {},
       {kSlashes},
       {kNestedSlashStar},
       {{"\"\"\"", "\"\"\"", 0, true}, kDoubleQuoted, {"'", "'", '\\', false, kShortChar}}},
      {"PHP",
       {"php", "phtml"},
       {},
       {kSlashes, {"#", kAnywhere, '['}},  // PHP 8: "#[" opens an attribute
       {kSlashStar},
       {kDoubleQuotedLines, kSingleQuotedLines, {"<<<", "", 0, true, kPhpHeredoc}}},
      {"CSS", {"css"}, {}, {}, {kSlashStar}, {kDoubleQuoted, kSingleQuoted}},
      // Delphi's comments do not nest. A file may say otherwise with "{$mode objfpc}".
      {"Pascal",
       {"pas", "p", "dpr", "dpk", "inc"},
       {},
       {kSlashes},
       {{"{$", "}", false, kFixed, true},
        {"(*$", "*)", false, kFixed, true},
        {"{", "}", false, kFixed, false, true},
        {"(*", "*)", false, kFixed, false, true}},
       {{"'", "'"}}},  // '' inside is two literals in a row: the same lines
      // Free Pascal's own files, whose default mode nests comments of one kind.
      {"Pascal",
       {"pp", "lpr"},
       {},
       {kSlashes},
       {{"{$", "}", false, kFixed, true},
        {"(*$", "*)", false, kFixed, true},
        {"{", "}", true, kFixed, false, true},
        {"(*", "*)", true, kFixed, false, true}},
       {{"'", "'"}}},
      {"Python",
       {"py", "pyw", "pyi"},
       {},
       {kHash},
       {},
       {{"\"\"\"", "\"\"\"", '\\', true},
        {"'''", "'''", '\\', true},
        kDoubleQuoted,
        kSingleQuoted}},
      {"Shell",
       {"sh", "bash", "zsh", "ksh", "dash"},
       {".bashrc", ".bash_profile", ".bash_logout", ".profile", ".zshrc"},
       {{"#", kWordStart}},
       {},
       {{"\"", "\"", '\\', true, kFixed, {}, false, false, "$(", ")"},
        {"'", "'", '\\', true, kFixed, {"$"}},
        {"'", "'", 0, true},
        {"<<", "", 0, true, kShellHeredoc}},
       '\\'},
      {"Perl",
       {"pl", "pm", "pod", "t"},
       {},
       {{"#", kNotAfterDollar}},
       // After __END__ or __DATA__ perl reads no more of the file as program.
       {{"=", "=cut", false, kLineStartWord},
        {"__END__", "", false, kLineStartWord},
        {"__DATA__", "", false, kLineStartWord}},
       {kDoubleQuotedLines,
        kSingleQuotedLines,
        {"<<", "", 0, true, kHeredoc},
        {"=~", "", '\\', true, kPerlQuote},
        {"q", "", '\\', true, kPerlQuote},
        {"m", "", '\\', true, kPerlQuote},
        {"s", "", '\\', true, kPerlQuote},
        {"tr", "", '\\', true, kPerlQuote},
        {"y", "", '\\', true, kPerlQuote}},
       '\\',
       true},
      {"Ruby",
       {"rb", "rake", "gemspec"},
       {"Rakefile", "Gemfile"},
       {kHash},
       {{"=begin", "=end", false, kLineStartWord}, {"__END__", "", false, kLineStartWord}},
       {{"\"", "\"", '\\', true, kFixed, {}, false, false, "#{", "}"},
        kSingleQuotedLines,
        {"<<", "", 0, true, kHeredoc},
        {"/", "/", '\\', true, kRegex},
        {"%", "", '\\', true, kPercent}},
       0,
       true,  // $' and $" are variables
       {"if", "elsif", "unless", "while", "until", "when", "and", "or", "not", "return", "then",
        "do", "case", "in", "yield"}},
      {"CMake",
       {"cmake"},
       {"CMakeLists.txt"},
       {kHash},
       {{"#", "", false, kLongBracket}},
       {kDoubleQuotedLines, {"", "", 0, true, kLongBracket}}},
      {"Makefile", {"mk", "mak", "make"}, {"Makefile", "makefile", "GNUmakefile"}, {kHash}, {}, {}},
      {"YAML",
       {"yaml", "yml"},
       {},
       {{"#", kWordStart}},
       {},
       {{"|", "", 0, true, kBlockScalar}, {">", "", 0, true, kBlockScalar}}},
      {"TOML",
       {"toml"},
       {},
       {kHash},
       {},
       {{"\"\"\"", "\"\"\"", '\\', true}, {"'''", "'''", 0, true}, kDoubleQuoted, {"'", "'"}}},
      {"SQL", {"sql"}, {}, {kDashes}, {kSlashStar}, {{"'", "'", 0, true}, {"\"", "\"", 0, true}}},
      {"Lua",
       {"lua"},
       {},
       {kDashes},
       {{"--", "", false, kLongBracket}},
       {{"", "", 0, true, kLongBracket}, kDoubleQuoted, kSingleQuoted}},
      {"HTML",
       {"html", "htm", "xhtml"},
       {},
       {},
       {{"<!--", "-->"}},
       {},
       0,
       false,
       {},
       {{"script", "JavaScript"}, {"style", "CSS"}}},
      {"XML", {"xml", "xsd", "xsl", "xslt", "svg", "ui", "qrc"}, {}, {}, {{"<!--", "-->"}}, {}},
      {"Haskell",
       {"hs"},
       {},
       {kDashes},
       {{"{-#", "#-}", false, kFixed, true}, {"{-", "-}", true}},
       {kDoubleQuoted, {"'", "'", '\\', false, kShortChar}, {"[", "|]", 0, true, kQuasiQuote}}},
  };
  return table;
}

}  // namespace

std::span<const Language> Languages() {
  return Table();
}

const Language* LanguageOfFile(std::string_view fileName) {
  if (const std::size_t slash = fileName.rfind('/'); slash != std::string_view::npos) {
    fileName.remove_prefix(slash + 1);
  }
  for (const Language& language : Table()) {
    for (std::string_view name : language.fileNames) {
      if (name == fileName) return &language;
    }
  }
  const std::size_t dot = fileName.rfind('.');
  if (dot == std::string_view::npos || dot == 0) return nullptr;
  std::string extension;
  for (char c : fileName.substr(dot + 1)) extension.push_back(AsciiLower(c));
  for (const Language& language : Table()) {
    for (std::string_view known : language.extensions) {
      if (known == extension) return &language;
    }
  }
  return nullptr;
}

}  // namespace tallisk

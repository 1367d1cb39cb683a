#pragma once

#include <span>
#include <string_view>

namespace tallisk {

// What must stand before a line comment's marker for it to open one.
enum class MarkerStart {
  kAnywhere,
  kWordStart,      // the line's start, a blank or one of ;&|()<> (the shells' "#")
  kNotAfterDollar  // Perl: "$#" is the last index of an array
};

// How a block comment or a literal finds its end.
enum class Delimiting {
  kFixed,          // `close` as written
  kCppRaw,         // R"d( ... )d": the delimiter d read after the opening quote
  kRustRaw,        // r#"..."#: as many "#" as stood between the "r" and the quote
  kLongBracket,    // [==[ ... ]==] after `open` (Lua, CMake): as many "=" as opened it
  kShortChar,      // 'x' or '\n' only; a lone "'" (Rust's lifetimes, Haskell's primes) is code
  kLineStartWord,  // `open` and `close` each stand at a line's start (Perl's POD, Ruby's =begin);
                   // an empty `close` never comes (Perl's __END__)
  kHeredoc,        // <<WORD, <<~WORD, <<'WORD': the lines after this one, up to one that is WORD
  kPerlQuote       // Perl's q qq qw qr m s tr y with their own delimiters, and the /regex/ after
                   // =~; `open` is "=~" or "q" (any of the words)
};

struct LineComment {
  std::string_view marker;
  MarkerStart start = MarkerStart::kAnywhere;
};

struct BlockComment {
  std::string_view open, close;
  bool nests = false;
  Delimiting delimiting = Delimiting::kFixed;
  // Its text is code, not comment: a compiler directive in comment brackets ({$IFDEF}).
  bool directive = false;
  // Whether it nests follows the file's last "{$mode ...}" directive, where there is one:
  // Free Pascal's own modes (fpc, objfpc) nest comments, Delphi's and the others do not.
  bool nestsByMode = false;
};

struct StringLiteral {
  std::string_view open, close;
  char escape = 0;         // skips the byte after it, also a line end; 0 for none
  bool multiline = false;  // a line end inside goes on; else it ends the literal
  Delimiting delimiting = Delimiting::kFixed;
  // Text that must stand right before `open` (one of them), e.g. "R" or "@"; empty for none.
  std::span<const std::string_view> prefixes = {};
  // Whether `open` (or its prefix) must not follow a letter, a digit or "_"; for a heredoc,
  // whether blanks may stand between `open` and its word (the shells').
  bool wordStart = false;
};

// One language of the table: how files are known as its own, and its comment and literal syntax.
// Where two rules could match at one place, block comments are tried first, then line comments,
// then literals, each in the order given. A first line "#!" where "#" opens a line comment names
// the program to run the file: it is code, as a compiler directive is. The table is written at
// build time from data/languages.json (generate_languages.py); `id` is a language's identity,
// `name` what reports show, shared only by the variants of one language (Free Pascal's files and
// Delphi's are both "Pascal").
struct Language {
  std::string_view name;
  std::span<const std::string_view> extensions = {};  // lower case, without the dot
  std::span<const std::string_view> fileNames = {};   // whole names, exact case
  std::span<const LineComment> lineComments = {};
  std::span<const BlockComment> blockComments = {};
  std::span<const StringLiteral> strings = {};
  // Outside literals, takes the next byte as it is (the shells' \", a Perl regex's \"); 0: none.
  char codeEscape = 0;
  // Whether "$" before a quote makes a variable of it (Perl's $" and $'), not a literal.
  bool dollarQuotes = false;

  // How a file is known as this language's (language_detect.h).
  std::string_view id;   // unique, lower case
  bool variant = false;  // a dialect of the language of the same name, which lookups by name give
  std::span<const std::string_view> extensionsExactCase = {};  // matched before the folded ones
  std::span<const std::string_view> interpreters = {};         // a shebang's program, unversioned
  std::span<const std::string_view> modes = {};                // Emacs modes, Vim filetypes

  // The bytes the block scan marks for the judge, found once when the table was written: those
  // that may open a comment or a literal, and those that may close or escape inside one. Only
  // with masksGiven; a language made by hand leaves them to the judge.
  std::string_view codeBytes, innerBytes;
  bool masksGiven = false;
};

// Every language known, in the table's order.
std::span<const Language> Languages();

// The language of a file by its name alone (the last path component; a path is cut at its last
// "/"): its whole name, then its extension (exact case first, then any case), where an extension
// that several languages share gives the one its content rule picks from no content. nullptr when
// none is known. DetectLanguage (language_detect.h) also reads the file's first bytes.
const Language* LanguageOfFile(std::string_view fileName);

}  // namespace tallisk

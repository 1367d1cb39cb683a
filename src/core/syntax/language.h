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
  kHeredoc,        // <<WORD, <<~WORD, <<-WORD, <<'WORD': the lines after this one, up to one
                   // that is WORD (after blanks for ~ and -)
  kShellHeredoc,   // <<WORD, <<-WORD with the word quoted or escaped in part (<<\EOF, <<'E'):
                   // up to a line that is WORD (after tabs for -)
  kPhpHeredoc,     // <<<WORD, <<<"WORD", <<<'WORD': up to a line of blanks and WORD that no
                   // letter, digit or "_" follows (PHP 7.3's flexible closing)
  kPerlQuote,      // Perl's q qq qw qr m s tr y with their own delimiters, and the /regex/ after
                   // =~; `open` is "=~" or "q" (any of the words)
  kPercent,        // Ruby's %w() %W() %i() %I() %q() %Q() %r{} %s() %x() %(): any delimiter,
                   // brackets nesting inside, where an operand may stand
  kRegex,          // /.../ where an operand may stand (after an operator, "(", ",", a keyword of
                   // Language::wordsBeforeRegex, or a line's start), not a division; one that
                   // is not `multiline` keeps its "/" inside [...] (JavaScript's)
  kQuoteRun,       // three or more of `open`'s byte, closed by as many (C#'s raw strings)
  kBlockScalar,    // YAML's | and > block scalars: the lines indented deeper than the key's
  kQuasiQuote      // Haskell's [name| ... |], in a file that enables QuasiQuotes
};

struct LineComment {
  std::string_view marker;
  MarkerStart start = MarkerStart::kAnywhere;
  // A byte that must not follow the marker for it to open a comment (PHP 8's "#[" attributes);
  // 0 for none.
  char notBefore = 0;
  // Whether a backslash right before the line's end carries the comment on to the next line:
  // C's preprocessor splices such lines before it reads comments.
  bool spliced = false;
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
  // Whether `open` (or its prefix) must not follow a letter, a digit or "_".
  bool wordStart = false;
  // Whether `close` written twice stands for itself inside (C#'s @"a""b").
  bool doubledClose = false;
  // Where code stands inside the literal, up to its matching close (JavaScript's `${ x }`, the
  // shells' "$( cmd )"); literals and comments nest in it. Empty for none.
  std::string_view codeOpen = {}, codeClose = {};
};

// A part of a file in another language: from a tag such as <script> (its attributes after the
// name) to its closing tag, in any case, as HTML's parser ends it.
struct EmbeddedLanguage {
  std::string_view tag;       // lower case, without "<"
  std::string_view language;  // a Language's id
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
  // Whether "$" before a quote makes a variable of it (Perl's and Ruby's $" and $'), not a literal.
  bool dollarQuotes = false;
  // The words after which a kRegex or kPercent literal may open (JavaScript's `return /x/`).
  std::span<const std::string_view> wordsBeforeRegex = {};
  // The parts of a file in other languages (HTML's scripts and styles).
  std::span<const EmbeddedLanguage> embedded = {};

  // How a file is known as this language's (language_detect.h).
  std::string_view id;   // unique, lower case
  bool variant = false;  // a dialect of the language of the same name, which lookups by name give
  std::span<const std::string_view> extensionsExactCase = {};  // matched before the folded ones
  std::span<const std::string_view> interpreters = {};         // a shebang's program, unversioned
  std::span<const std::string_view> modes = {};                // Emacs modes, Vim filetypes

  // The bytes the block scan marks for the judge, found once when the table was written: those
  // that may open a comment or a literal, and those that may close or escape inside one, its
  // embedded languages' too (syntax_pattern.h tells which). Only with masksGiven; a language
  // made by hand leaves them to the judge.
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

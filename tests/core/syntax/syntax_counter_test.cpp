// Each language's tricky lines, and the judge against itself and the line rules over random
// contents fed in pieces of every size.
#include "core/syntax/syntax_counter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "core/lines/line_counter.h"
#include "core/syntax/language.h"
#include "support/line_model.h"

namespace tallisk {

void PrintTo(const LineKinds& k, std::ostream* os) {
  *os << "{code " << k.Code << ", comments " << k.Comments << ", blanks " << k.Blanks << "}";
}

namespace {

const Language& Named(std::string_view name) {
  for (const Language& language : Languages()) {
    if (language.name == name) return language;
  }
  throw std::invalid_argument(std::string(name));
}

// Feeds `data` in pieces of `piece` bytes (0: whole), each with its own zeroed padding.
LineKinds Judged(const Language& language, const std::string& data, std::size_t piece = 0) {
  LineKinds kinds;
  SyntaxCounter counter(language, kinds);
  if (piece == 0) piece = data.size() + 1;
  for (std::size_t at = 0; at < data.size(); at += piece) {
    std::string block = data.substr(at, piece);
    const std::size_t size = block.size();
    block.resize(size + LineMaskPadding(0), '\0');
    counter.Feed(block.data(), size);
  }
  counter.Finish();
  return kinds;
}

// The same through a LineCounter, which hands the judge each block with its masks before it
// drops the block's lone CRs.
LineKinds Counted(const Language& language, const std::string& data, std::size_t piece) {
  LineKinds kinds;
  SyntaxCounter judge(language, kinds);
  TCountStats stats;
  const CountOptions options;
  LineCounter counter(options, stats, &judge);
  for (std::size_t at = 0; at < data.size(); at += piece) {
    std::string block = data.substr(at, piece);
    const std::size_t size = block.size();
    block.resize(size + counter.Padding(), '\0');
    if (!counter.Feed(block.data(), size)) break;
  }
  counter.Finish();
  judge.Finish();
  return kinds;
}

struct Case {
  std::string_view language;
  std::string text;
  LineKinds expected;  // code, comments, blanks
};

const Case kCases[] = {
    // Comment markers inside literals are code; a comment after code leaves the line code.
    {"C", "char* s = \"// no\"; /* no */\n", {1, 0, 0}},
    {"C", "// c\n  /* c */  \n", {0, 2, 0}},
    {"C", "\"/*\";\nint x;\n", {2, 0, 0}},
    {"C", "c = '\"'; // c\n/* \"\n*/\n", {1, 2, 0}},
    {"C", "s = \"a\\\"/*\";\n", {1, 0, 0}},  // escaped quote
    // A comment closing and code following on the same line.
    {"C", "/* a\n b */ x = 1;\n/* c */\n", {1, 2, 0}},
    {"C", "/* a\n\n   \n*/\n", {0, 2, 2}},   // blank lines inside a comment are blank
    {"C", "/* a /* b */ x;\n", {1, 0, 0}},   // C does not nest
    {"C", "/* a\nb\n", {0, 2, 0}},           // the file ends inside a comment
    {"C", "int x; /* a", {1, 0, 0}},         // ... and without a line end
    {"C", "\"abc\n// c\n", {1, 1, 0}},       // an unterminated literal ends with its line
    {"C", "\"a\\\nb // no\"\n", {2, 0, 0}},  // a line end escaped inside a literal
    {"C", "\"a\\\r\nb // no\"\r\n", {2, 0, 0}},
    {"C", "x = 1'0 /* a\n b */\n", {1, 1, 0}},  // a digit separator opens no constant
    {"C", "x = L'/' /* a\n b */\n", {1, 1, 0}},
    // The line rules: CR LF, a lone CR dropped, Ctrl-Z.
    {"C", "// a\r\nint b;\r\n\r\n", {1, 1, 1}},
    {"C", "/\r/ c\n", {0, 1, 0}},
    {"C", "int a;\n\x1a// b\n", {1, 0, 0}},
    // C splices a line ending in a backslash before it reads comments: the comment goes on.
    {"C", "// a \\\nint x;\nint y;\n", {1, 2, 0}},
    {"C", "// a \\\r\nint x;\r\n", {0, 2, 0}},
    {"C", "// a \\\n\\\nint x;\nint y;\n", {1, 3, 0}},  // a line of only the backslash
    {"C", "// a \\\n\nint x;\n", {1, 1, 1}},            // a blank line ends it
    {"C", "// a \\ \nint x;\n", {1, 1, 0}},             // a blank after it: no splice
    {"C++", "/// art: / \\\n///      \\\nf();\n", {0, 3, 0}},
    {"JavaScript", "// a \\\nlet x;\n", {1, 1, 0}},  // no preprocessor: no splice
    {"C", "int a; \x1a /* b\nint c;\n", {2, 0, 0}},
    {"C", "\x1a", {0, 0, 0}},
    {"C", "a\n\r", {1, 0, 1}},
    {"C", "", {0, 0, 0}},
    {"C", "\n \t\x01\n", {0, 0, 2}},
    {"C++", "auto s = R\"x(a\n// b\n)\" /* )x\";\n", {3, 0, 0}},
    {"C++", "auto s = R\"(\")\"; /* c\n*/\n", {1, 1, 0}},
    {"C++", "s = u8R\"--(/*)--\"; // c\n", {1, 0, 0}},
    {"C++", "FOOR\"(\" /* c\n*/\n", {1, 1, 0}},  // no raw string after a name
    {"Objective-C", "NSString* s = @\"// no\";\n// c\n", {1, 1, 0}},
    {"Objective-C++", "auto s = R\"(\n)\";\n", {2, 0, 0}},
    {"Java", "String s = \"\"\"\n  // no\n  \"\"\";\n", {3, 0, 0}},
    {"C#", "var p = @\"C:\\\"; /* c\n*/\n", {1, 1, 0}},  // verbatim: no escapes
    {"C#", "var p = @\"a\n// no\";\n", {2, 0, 0}},
    {"JavaScript", "let s = `a\n// no ${x}\n`; // c\n", {3, 0, 0}},
    {"JavaScript", "let s = '/*'; /* c */\n", {1, 0, 0}},
    {"TypeScript", "const s: string = \"//\"; // c\n// c\n", {1, 1, 0}},
    {"Go", "s := `a\n// no\\`\n/* c */\n", {2, 1, 0}},  // raw: no escapes
    {"Rust", "/* a /* b */ c */ x\n", {1, 0, 0}},
    {"Rust", "/* a /* b */\nc */\n", {0, 2, 0}},
    {"Rust", "let s = r#\"a \" /* b\"#; // c\n", {1, 0, 0}},
    {"Rust", "let s = r##\"a\"# \n\"##; /* c\n*/\n", {2, 1, 0}},
    {"Rust", "fn f<'a>(x: &'a T, /* c\n*/\n", {1, 1, 0}},  // lifetimes open no literal
    {"Rust", "let c = '\"'; /* c\n*/\n", {1, 1, 0}},
    {"Rust", "let c = '\\''; // c\n", {1, 0, 0}},
    {"Rust", "let s = \"a\n// no\";\n", {2, 0, 0}},
    {"Swift", "/* a /* b */ c */\nlet s = \"\"\"\n// no\n\"\"\"\n", {3, 1, 0}},
    {"Kotlin", "/* /* */ still\n*/\nval s = \"\"\"\\\"\"\"\n", {1, 2, 0}},
    {"Scala", "/* /* */ */ val c = '\"'\n", {1, 0, 0}},
    {"PHP", "# c\n// c\n$x = \"a\n# b\";\n", {2, 2, 0}},
    {"PHP", "$x = <<<EOT\n// no\nEOT;\n", {3, 0, 0}},
    {"CSS", "/* c */\na { content: \"/*\"; }\n", {1, 1, 0}},
    {"Pascal", "{ a (* }\nx := 1;\n", {1, 1, 0}},  // { } and (* *) do not nest in each other
    {"Pascal", "(* a { *)\nx;\n", {1, 1, 0}},
    {"Pascal", "{ a { b } x := 1;\n", {1, 0, 0}},
    {"Pascal", "{$IFDEF X}\n{ c }\n(*$I a.inc*)\n// c\ns := '{ no';\n", {3, 2, 0}},
    {"Pascal", "s := 'it''s // no';\n", {1, 0, 0}},
    // Free Pascal's own modes nest comments of one kind; Delphi's, the default, does not.
    {"Pascal", "{$mode objfpc}\n{ a { b }\nx := 1;\n}\ny;\n", {2, 3, 0}},
    {"Pascal", "{$MODE FPC}{$H+}\n(* a (* b *) x *)\n{ (* }\n", {1, 2, 0}},
    {"Pascal", "{$mode objfpc}\n{$mode delphi}\n{ a { b }\nx := 1;\n", {3, 1, 0}},
    {"Pascal", "{$modeswitch nestedcomments}\n{ a { b }\nx := 1;\n", {2, 1, 0}},
    // A byte order mark is no code.
    {"Pascal", "\xEF\xBB\xBF{ unit }\nunit u;\n", {1, 1, 0}},
    {"C", "\xEF\xBB\xBF\n/* a */\n", {0, 1, 1}},
    {"Python", "# c\nx = 1  # c\n'''doc\n# no\n'''\n", {4, 1, 0}},
    {"Python", "s = 'it\\'s # no'\n#c\n", {1, 1, 0}},
    {"Python", "\"\"\"a\n\n\"\"\"\n", {2, 0, 1}},
    {"Python", "s = \"a # \\\nb\"\n", {2, 0, 0}},
    {"Shell", "echo $# ${#x} a#b # c\n# c\n", {1, 1, 0}},
    {"Shell", "x='# no\n# no'\ny=\"a\n# no\"\n", {4, 0, 0}},
    {"Shell", "echo $'it\\'s # no'\n", {1, 0, 0}},
    // The first line "#!" names the interpreter: code. Heredocs are text, up to their word.
    {"Shell", "#!/bin/sh\n# c\n", {1, 1, 0}},
    {"Shell", "cat <<EOF >x # c\n# no 'x\n\nEOF\n# c\n", {3, 1, 1}},
    {"Shell", "cat <<- 'END'\n\t# no\n\tEND\n# c\n", {3, 1, 0}},
    {"Shell", "x=$((1 << 2)) # c\n# c\n", {1, 1, 0}},
    {"Perl", "=pod\n\ntext\n=cut\nmy $x = $#a; # c\n", {1, 3, 1}},
    {"Perl", "my $s = 'a\n# no';\n", {2, 0, 0}},
    {"Perl", "$x\n=head1 B\n=cut x\n", {1, 2, 0}},
    {"Perl", "print <<\"EOM\";\nCan't # no\nEOM\n# c\n", {3, 1, 0}},
    {"Perl", "print <<~EOM;\n  it's\n  EOM\n", {3, 0, 0}},
    {"Perl", "1;\n__END__\nsub x { 'data' }\n", {1, 2, 0}},
    {"Perl", "$a =~ s/([\\\"])/x/g;\n# c\n", {1, 1, 0}},
    // Quote-like operators with their own delimiters, and the regex after =~.
    {"Perl", "if ($@ =~ /^Can't/) { # c\n# c\n", {1, 1, 0}},
    {"Perl", "my @w = qw(a 'b # no\n c);\n# c\n", {2, 1, 0}},
    {"Perl", "s{'}{\"}g; tr/'//; $q{'x'} = y/a#/b/; # c\n# c\n", {1, 1, 0}},
    {"Perl", "$x =~ m#'#; q => 1, $h->s('a'); # c\n", {1, 0, 0}},
    {"Perl", "local $\" = ','; # c\n# c\n", {1, 1, 0}},
    {"Shell", "echo \\\" # c\n# c\n", {1, 1, 0}},
    {"Python", "#!/usr/bin/python3\n#!no\n", {1, 1, 0}},
    {"Ruby", "=begin\nx\n=end\nputs \"#no\" # c\n", {1, 3, 0}},
    {"Ruby", "s = <<~SQL\n  # no\n  SQL\nclass << self # c\n", {4, 0, 0}},
    {"CMake", "#[[ a\nb ]] x\n# c\nset(A \"# no\n\")\n", {3, 2, 0}},
    {"CMake", "#[==[ ]] ]=]\n]==]\nset(B [=[ # no\n]=])\n", {2, 2, 0}},
    {"Makefile", "# c\nall: x # c\n\n", {1, 1, 1}},
    {"YAML", "a: b # c\n  # c\nurl: http://x#y\n", {2, 1, 0}},
    {"TOML", "# c\na = \"\"\"\n# no\n\"\"\"\nb = '#' # c\n", {4, 1, 0}},
    {"SQL", "-- c\nselect '--no' /* c\n*/ from t;\n", {2, 1, 0}},
    {"SQL", "select 'a\n-- no' from t;\n", {2, 0, 0}},
    {"Lua", "--[[ a\n]] x = 1\n-- c\ns = [==[ -- no\n]==]\n", {3, 2, 0}},
    {"Lua", "--[==[ ]] \n]==]\n", {0, 2, 0}},
    {"HTML", "<!-- a\nb -->\n<p>x</p>\n", {1, 2, 0}},
    {"XML", "<a/> <!-- c -->\n  <!--\n-->\n", {1, 2, 0}},
    {"Haskell", "{- a {- b -} c -} x\n{-# LANGUAGE X #-}\nfoldl' f -- c\n", {3, 0, 0}},
    {"Haskell", "c = '\"' -- c\n{- a\n-}\n", {1, 2, 0}},
    // The line rules hold under every rule: an escape before CR LF, a lone CR later on, and a
    // file that is a byte order mark alone, one blank line.
    {"Rust", "let c = '\\\r\n';\nlet d = 1;\r", {3, 0, 0}},
    {"Scala", "val c = '\\\r\n'\r\n// c\r", {2, 1, 0}},
    {"Haskell", "c = '\\\r\n'\n\r-- c\n", {2, 1, 0}},
    {"C", "\xEF\xBB\xBF", {0, 0, 1}},
    // Heredocs close at any indent, with words of any length.
    {"Ruby", "x = <<~E\n          text\n          E\n# c\n", {3, 1, 0}},
    {"Ruby", "x = <<-E\n\t \t \t \t \t E\n# c\n", {2, 1, 0}},
    {"Perl", "print <<~E;\n              text\n              E\n# c\n", {3, 1, 0}},
    {"Ruby",
     "x = <<ABCDEFGHIJKLMNOPQRSTUVWXYZ_0123456789_abcdefghij\n# no\n"
     "ABCDEFGHIJKLMNOPQRSTUVWXYZ_0123456789_abcdefghij\n# c\n",
     {3, 1, 0}},
    {"Shell", "cat <<-E\n\t\t\t\t\t\t\t\t\t\t# no\n\t\t\t\t\t\t\t\t\t\tE\n# c\n", {3, 1, 0}},
    {"Shell", "cat <<-E\n  E\n# no\nE\n# c\n", {4, 1, 0}},  // <<- strips tabs, not spaces
    // A shell heredoc's word quoted or escaped: the lines are the heredoc's, not comments.
    {"Shell", "cat <<\\EOF\n# body\nEOF\n# c\n", {3, 1, 0}},
    {"Shell", "cat << \\EOF\n# body\nEOF\n# c\n", {3, 1, 0}},
    {"Shell", "cat <<'EOF' >x\n# body\nEOF\n# c\n", {3, 1, 0}},
    {"Shell", "cat <<\"E\"OF\n# body\nEOF\n# c\n", {3, 1, 0}},
    {"Shell", "ed x <<!\n# body\n!\n# c\n", {3, 1, 0}},
    {"Shell", "read -ra v <<<\"$1\"\n# c\n", {1, 1, 0}},  // a here-string
    // PHP 7.3's flexible heredocs and nowdocs: the closing name indented, code after it.
    {"PHP", "$a = <<<EOF\ntext\nEOF;\n// c\n", {3, 1, 0}},
    {"PHP", "f(<<<'EOF'\n  # no\n  EOF, 1);\n# c\n", {3, 1, 0}},
    {"PHP", "$a = [<<<\"EOF\"\n  EOFX\n  EOF];\n/* c */\n", {3, 1, 0}},
    // C#: "" inside a verbatim string, also at a line's end; raw strings of more than three.
    {"C#", "s = @\"x\"\"\n// no\n\";\n", {3, 0, 0}},
    {"C#", "string s = @\"\"\"\";\n// c\n", {1, 1, 0}},
    {"C#", "s = @\"a\"\"\n/* not */\n\";\n", {3, 0, 0}},
    {"C#", "var s = \"\"\"\"\n  \"\"\" // no\n  \"\"\"\";\n// c\n", {3, 1, 0}},
    {"C#", "var s = $$\"\"\"\n  {{x}} // no\n  \"\"\";\n", {3, 0, 0}},
    // HTML's scripts are JavaScript and its styles CSS, with their comments, to the closing tag.
    {"HTML", "<script>\n// c\n</script>\n", {2, 1, 0}},
    {"HTML", "<script\n  src=\"a.js\"\n></script><script\n>\n// c\n</script>\n", {5, 1, 0}},
    {"HTML", "<p>\n<style media=\"x\">\n/* c\n*/ a { }\n</style>\n<!-- c -->\n", {4, 2, 0}},
    {"HTML", "<SCRIPT type=\"module\">\nlet s = \"</script>\";\n// no\n", {3, 0, 0}},
    // Regex literals where an operand may stand; else a division.
    {"Ruby", "x =~ /isn't/\n# c\n", {1, 1, 0}},
    {"JavaScript", "const r = /`/\n// c\n", {1, 1, 0}},
    {"JavaScript", "if (/[/\"]/.test(s)) x = \"/*\"; // c\n// c\nx = 1;\n", {2, 1, 0}},
    {"TypeScript", "x = a / 2 + b / c; // c\n// c\n", {1, 1, 0}},
    {"TypeScript", "x = f(a) / 2; y = '/'; // c\n// c\n", {1, 1, 0}},
    // Ruby: $' and $" are variables; percent literals and multi-line regexes hold their lines.
    {"Ruby", "x = $' + $\"\n# c\n", {1, 1, 0}},
    {"Ruby", "a = %w(it's a (b) c)\n# c\n", {1, 1, 0}},
    {"Ruby", "r = %r{^/'\n# no\n}x\n# c\n", {3, 1, 0}},
    {"Ruby", "puts %q('a)\nx = 5 % 3 # c\n# c\n", {2, 1, 0}},
    {"Ruby", "r = /\n  # not a comment\n/x\n# c\n", {3, 1, 0}},
    {"Ruby", "x = s.split /,/ # c\ny = w /2 # c\n# c\n", {2, 1, 0}},  // w: a local divided
    {"Ruby", "s = \"#{'\"'}\"\n# c\n", {1, 1, 0}},
    // Code inside literals, across lines, with literals and comments of its own.
    {"JavaScript", "let s = `${\n  \"`\" // c\n}`;\n// c\n", {3, 1, 0}},
    {"TypeScript", "x = `${'`'}\n  ${f(`b ${c}`)}`;\n// c\n", {2, 1, 0}},
    {"JavaScript", "x = `${\n// c\n{a: 1}.a}`; // c\n", {2, 1, 0}},
    {"Shell", "x=\"$(echo \"a\n# no\" )\"\n# c\n", {2, 1, 0}},
    {"Haskell", "{-# LANGUAGE QuasiQuotes #-}\nx = [q|\n-- no\n|]\n-- c\n", {4, 1, 0}},
    {"Haskell", "x = [y|y<-ys] -- c\n-- c\n", {1, 1, 0}},  // no QuasiQuotes: a comprehension
    // YAML's block scalars hold their lines, "#" included, to a line indented less.
    {"YAML", "d: |\n  text\n  # not a comment\n", {3, 0, 0}},
    {"YAML", "- >-\n    a\n\n    # no\n  # c\ne: 1 # c\n", {4, 1, 1}},
    {"YAML", "a: x | y\n# c\n", {1, 1, 0}},
    // PHP 8's attributes are code.
    {"PHP", "#[Attr]\nfunction f() {}\n# c\n", {2, 1, 0}},
};

TEST(SyntaxCounterTest, EachLanguageJudgesItsTrickyLines) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(::testing::Message() << c.language << ": " << ::testing::PrintToString(c.text));
    EXPECT_EQ(Judged(Named(c.language), c.text), c.expected);
    // The same, fed a byte at a time and in odd pieces.
    EXPECT_EQ(Judged(Named(c.language), c.text, 1), c.expected);
    EXPECT_EQ(Judged(Named(c.language), c.text, 3), c.expected);
    EXPECT_EQ(Counted(Named(c.language), c.text, 2), c.expected);
    EXPECT_EQ(Counted(Named(c.language), c.text, c.text.size() + 1), c.expected);
  }
}

// The languages known before the table was data.
constexpr std::string_view kKnownLong[] = {
    "C",          "C++",        "Objective-C", "Objective-C++", "Java",   "C#",
    "JavaScript", "TypeScript", "Go",          "Rust",          "Swift",  "Kotlin",
    "Scala",      "PHP",        "CSS",         "Pascal",        "Python", "Shell",
    "Perl",       "Ruby",       "CMake",       "Makefile",      "YAML",   "TOML",
    "SQL",        "Lua",        "HTML",        "XML",           "Haskell"};

bool KnownLong(std::string_view name) {
  return std::find(std::begin(kKnownLong), std::end(kKnownLong), name) != std::end(kKnownLong);
}

// They keep their tricky cases; the others have their fixtures (language_fixtures_test.cpp).
TEST(SyntaxCounterTest, EachLanguageKnownLongHasACase) {
  for (std::string_view name : kKnownLong) {
    bool found = false;
    for (const Case& c : kCases) found = found || c.language == name;
    EXPECT_TRUE(found) << name;
  }
}

// Long stretches with the bytes that matter, so that rules straddle the blocks' ends.
std::string RandomContent(std::mt19937& random) {
  static const std::string kAlphabet = "\n\n\n\r\x1a  \t/*\"'\\#-{}()[]==R$@`<!>r:abcpodut\x80";
  std::string data;
  const std::size_t pieces = random() % 60;
  for (std::size_t p = 0; p < pieces; ++p) {
    if (random() % 10 == 0) {
      data.append(random() % 200, kAlphabet[random() % kAlphabet.size()]);
    } else {
      for (std::size_t i = random() % 30; i > 0; --i) {
        data.push_back(kAlphabet[random() % kAlphabet.size()]);
      }
    }
  }
  return data;
}

bool SameSyntax(const Language& a, const Language& b) {
  const auto lines = [](const LineComment& x, const LineComment& y) {
    return x.marker == y.marker && x.start == y.start;
  };
  const auto blocks = [](const BlockComment& x, const BlockComment& y) {
    return x.open == y.open && x.close == y.close && x.nests == y.nests &&
           x.delimiting == y.delimiting && x.directive == y.directive &&
           x.nestsByMode == y.nestsByMode;
  };
  const auto strings = [](const StringLiteral& x, const StringLiteral& y) {
    return x.open == y.open && x.close == y.close && x.escape == y.escape &&
           x.multiline == y.multiline && x.delimiting == y.delimiting &&
           std::equal(x.prefixes.begin(), x.prefixes.end(), y.prefixes.begin(), y.prefixes.end()) &&
           x.wordStart == y.wordStart;
  };
  return std::equal(a.lineComments.begin(), a.lineComments.end(), b.lineComments.begin(),
                    b.lineComments.end(), lines) &&
         std::equal(a.blockComments.begin(), a.blockComments.end(), b.blockComments.begin(),
                    b.blockComments.end(), blocks) &&
         std::equal(a.strings.begin(), a.strings.end(), b.strings.begin(), b.strings.end(),
                    strings) &&
         a.codeEscape == b.codeEscape && a.dollarQuotes == b.dollarQuotes;
}

// One language of each syntax in the table: the others read every text alike.
std::vector<const Language*> DistinctSyntaxes() {
  std::vector<const Language*> distinct;
  for (const Language& language : Languages()) {
    if (std::none_of(distinct.begin(), distinct.end(),
                     [&](const Language* seen) { return SameSyntax(*seen, language); })) {
      distinct.push_back(&language);
    }
  }
  return distinct;
}

TEST(SyntaxCounterTest, PiecesAddUpToTheWholeAndToTheLines) {
  // The contents favour the bytes of the languages known long; those get every round, the
  // other syntaxes the first ones, so the test stays quick.
  constexpr int kRounds = 300, kRoundsEach = 20;
  const std::vector<const Language*> syntaxes = DistinctSyntaxes();
  std::mt19937 random(20);
  for (int round = 0; round < kRounds; ++round) {
    const std::string data = RandomContent(random);
    const auto lines = static_cast<std::int64_t>(testing::ModelLines(data).size());
    for (const Language* language : syntaxes) {
      if (round >= kRoundsEach && !KnownLong(language->name)) continue;
      SCOPED_TRACE(::testing::Message() << language->name << " round " << round << ": "
                                        << ::testing::PrintToString(data));
      const LineKinds whole = Judged(*language, data);
      ASSERT_EQ(whole.Code + whole.Comments + whole.Blanks, lines);
      for (std::size_t piece :
           {std::size_t{1}, std::size_t{7}, std::size_t{64}, std::size_t{100}}) {
        ASSERT_EQ(Judged(*language, data, piece), whole) << "pieces of " << piece;
      }
    }
  }
}

// Free Pascal's own files nest comments unless a mode says not to; Delphi's do not.
TEST(SyntaxCounterTest, PascalNestsByTheFilesCompiler) {
  const std::string nested = "{ a { b }\nx := 1;\n}\n";
  EXPECT_EQ(Judged(*LanguageOfFile("u.pp"), nested), (LineKinds{0, 3, 0}));
  EXPECT_EQ(Judged(*LanguageOfFile("u.pas"), nested), (LineKinds{2, 1, 0}));
  EXPECT_EQ(Judged(*LanguageOfFile("u.pp"), "{$mode delphi}\n" + nested), (LineKinds{3, 1, 0}));
}

}  // namespace
}  // namespace tallisk

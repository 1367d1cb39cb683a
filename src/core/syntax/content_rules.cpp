/*
 * Decides which language a file is in when its extension alone leaves several open, by looking for
 * telling text near its start. PickByContent cuts the text to its first kRuleBytes and hands it to
 * one function per rule; rules that merely confirm a single language go on to ConfirmLanguage.
 * Within a function the tests run in order and the first that matches wins, so moving one can
 * change the answer for a file that shows marks of two languages. What follows the last test is
 * the answer for a file without marks, either the extension's usual language or "" for none.
 * Nothing is kept between calls, and the ids returned are string literals, so they outlive the
 * text.
 */
#include "core/syntax/content_rules.h"

#include <cstring>

#include "core/syntax/confirming_rules.h"
#include "core/syntax/content_text.h"

namespace tallisk {
namespace {

using content_text::AnyLineStarts;
using content_text::FirstVisible;
using content_text::Holds;

// How much of a file's start the rules read: enough for its head, cheap for every header.
constexpr std::size_t kRuleBytes = 8 * 1024;
// A header's head: its licence, its guard and its includes.
constexpr std::size_t kHeaderBytes = 4 * 1024;
// Line marks such as "class " count only within this part; from here to kHeaderBytes only a "::"
// can still turn the answer to C++.
constexpr std::size_t kHeaderLines = 2 * 1024;  // the part read line by line

// "#include <vector>": a header named without ".h", the C++ library's or a C++ library's.
bool IncludesCppHeader(std::string_view line) {
  // The prefix is 10 bytes long, which is where the name starts below. In "#include <vector>" the
  // ">" is at 16, so the name is the 6 bytes "vector" and has no dot; "<stdio.h>" has one and
  // proves nothing.
  if (!line.starts_with("#include <")) return false;
  const std::size_t end = line.find('>');
  // A line without ">", such as one cut off at the end of the part read, is no mark.
  return end != std::string_view::npos &&
         line.substr(10, end - 10).find('.') == std::string_view::npos;
}

// Whether "::" stands in `text`; colons are rare in C, so each is looked at.
bool HoldsScope(std::string_view text) {
  // An empty view may hold a null pointer, which memchr must not be given.
  if (text.empty()) return false;
  const char* at = text.data();
  const char* const end = text.data() + text.size();
  while (
      (at = static_cast<const char*>(std::memchr(at, ':', static_cast<std::size_t>(end - at))))) {
    // Stepping past the colon first lets the search go on behind a single one. In "a:b::c" the
    // colon at 1 is followed by "b", and the next, at 3, by the second colon. A colon as the last
    // byte leaves `at` at `end`, and memchr then searches 0 bytes and ends the loop.
    if (++at < end && *at == ':') return true;
  }
  return false;
}

// Every header of a C or C++ tree comes here, so this reads only its head, each line once, and
// compares only where a line's first byte can begin a mark; it stops at the first one.
std::string_view Header(std::string_view whole) {
  // The line loop sees this part alone, while the "::" search at the end goes back to `whole`.
  const std::string_view t = whole.substr(0, kHeaderLines);
  bool cpp = false;
  std::size_t at = 0;
  while (at < t.size()) {
    while (at < t.size() && (t[at] == ' ' || t[at] == '\t')) ++at;
    // When only blanks were left, `at` equals the size and the search covers 0 bytes; the line is
    // then empty and the loop ends.
    const char* end = static_cast<const char*>(std::memchr(t.data() + at, '\n', t.size() - at));
    const std::size_t stop = end ? static_cast<std::size_t>(end - t.data()) : t.size();
    const std::string_view line = t.substr(at, stop - at);
    // After a last line without LF this is one past the size, so `at` may be compared with the
    // size but not used as an index before that.
    at = stop + 1;
    // Set by the line before: the first mark decides, so an "@interface" below a "namespace " line
    // no longer counts. A mark on the last line is picked up after the loop.
    if (cpp) return "cpp";
    // Keeps line[0] below within the line.
    if (line.empty()) continue;
    switch (line[0]) {
      case '@':
        if (line.starts_with("@interface") || line.starts_with("@protocol") ||
            line.starts_with("@implementation") || line.starts_with("@end") ||
            line.starts_with("@class")) {
          return "objc";
        }
        break;
      case '#':
        if (line.starts_with("#import")) return "objc";
        cpp = cpp || IncludesCppHeader(line);
        break;
      case 'c':
        cpp = cpp || line.starts_with("class ") || line.starts_with("constexpr ");
        break;
      case 'n':
        cpp = cpp || line.starts_with("namespace ");
        break;
      case 't':
        cpp = cpp || line.starts_with("template<") || line.starts_with("template <");
        break;
      case 'p':
        cpp = cpp || line.starts_with("public:") || line.starts_with("private:") ||
              line.starts_with("protected:");
        break;
      case 'u':
        cpp = cpp || line.starts_with("using ");
        break;
      default:
        break;
    }
  }
  // A name's scope, "std::" and the like: C has no "::".
  return cpp || HoldsScope(whole.substr(0, kHeaderBytes)) ? "cpp" : "c";
}

std::string_view DotM(std::string_view t) {
  // Mercury's declarations are asked for before Objective-C's marks; a file with neither, an empty
  // one included, is MATLAB.
  if (AnyLineStarts(t, {":- module", ":- interface", ":- implementation"})) return "mercury";
  if (AnyLineStarts(t, {"#import", "#include", "@interface", "@implementation", "@protocol", "@end",
                        "@class"})) {
    return "objc";
  }
  return "matlab";
}

std::string_view PerlOrProlog(std::string_view t) {
  if (AnyLineStarts(t, {"use ", "my ", "sub ", "package ", "require ", "our ", "print", "$", "@",
                        "=head", "=pod"})) {
    return "perl";
  }
  // A clause such as "head(X) :- body." has its ":-" inside the line, so it is searched for
  // anywhere, followed by a blank or a line end.
  if (AnyLineStarts(t, {":-"}) || Holds(t, ":-\n") || Holds(t, ":- ")) return "prolog";
  return "perl";
}

std::string_view PerlOrRaku(std::string_view t) {
  return AnyLineStarts(t, {"use v6", "unit module", "unit class"}) ? "raku" : "perl";
}

std::string_view Include(std::string_view t) {
  // Must come before the test for "<", since a file that opens with "<?php" would otherwise be
  // taken for HTML.
  if (Holds(t, "<?php") || Holds(t, "<?=")) return "php";
  if (FirstVisible(t) == '<') return "html";
  // Must come before Pascal's marks: "const" and "type" there have no blank after them, so C's
  // "const char" and "typedef" lines begin with them too.
  if (AnyLineStarts(t, {"#include", "#define", "#if", "#pragma", "#undef", "#error"})) {
    return "cpp";
  }
  if (AnyLineStarts(t,
                    {"{$", "(*", "{ ", "procedure ", "function ", "unit ", "uses ", "const", "type",
                     "var", "begin", "implementation", "interface", "resourcestring"},
                    true)) {
    return "pascal";
  }
  if (AnyLineStarts(t, {";", "%macro", "%define", "%include", "%ifdef", ".equ"})) {
    return "assembly";
  }
  return "";
}

std::string_view TypeScriptOrLinguist(std::string_view t) {
  const std::size_t first = t.find_first_not_of(" \t\r\n");
  // substr throws for a position of npos, so a file of blanks gets an empty head and ends up as
  // TypeScript.
  const std::string_view head = first == std::string_view::npos ? "" : t.substr(first);
  if (head.starts_with("<?xml") || head.starts_with("<TS") || head.starts_with("<!DOCTYPE TS")) {
    return "qt-linguist";
  }
  return "typescript";
}

std::string_view DotV(std::string_view t) {
  if (AnyLineStarts(t, {"Require ", "From ", "Theorem ", "Lemma ", "Definition ", "Inductive ",
                        "Fixpoint ", "Proof.", "Qed.", "Section ", "Ltac ", "Set Implicit"})) {
    return "coq";
  }
  // Asked before V's marks, so a file with "endmodule" stays Verilog even if one of its lines
  // starts with "import " or "struct ".
  if (Holds(t, "endmodule") || AnyLineStarts(t, {"`"})) return "verilog";
  if (AnyLineStarts(t, {"fn ", "pub fn ", "import ", "mut ", "struct "})) return "v";
  return "verilog";
}

std::string_view DotFs(std::string_view t) {
  if (AnyLineStarts(t, {"#version", "uniform ", "precision ", "varying ", "layout("}) ||
      Holds(t, "gl_Frag")) {
    return "glsl";
  }
  // The blank after "(" matters: F#'s own comments open with "(*" and so don't match.
  if (AnyLineStarts(t, {": ", "\\ ", "( "})) return "forth";
  return "fsharp";
}

std::string_view DotPro(std::string_view t) {
  if (AnyLineStarts(t, {":-"}) || Holds(t, ":-\n") || Holds(t, ":- ")) return "prolog";
  if (Holds(t, "+=") || AnyLineStarts(t, {"QT ", "QT=", "TEMPLATE", "TARGET", "SOURCES", "HEADERS",
                                          "CONFIG", "SUBDIRS", "include("})) {
    return "qmake";
  }
  if (AnyLineStarts(t, {"pro ", "function "}, true)) return "idl";
  return "qmake";
}

std::string_view DotCls(std::string_view t) {
  if (Holds(t, "VERSION 1.0 CLASS") || Holds(t, "Attribute VB_")) return "vba";
  if (AnyLineStarts(t, {"\\", "%"})) return "tex";
  // A zero-length file has no mark to find and would otherwise fall through to Apex.
  if (t.empty()) return "tex";
  return "apex";
}

std::string_view DotR(std::string_view t) {
  return Holds(t, "REBOL [") || Holds(t, "Rebol [") || Holds(t, "REBOL[") ? "rebol" : "r";
}

std::string_view LispOrOpenCl(std::string_view t) {
  if (Holds(t, "__kernel") || Holds(t, "kernel void") || AnyLineStarts(t, {"#"})) {
    return "opencl";
  }
  const char first = FirstVisible(t);
  // 0 stands for a file of blanks only, which goes to Common Lisp here; LexOrLisp gives such a
  // file to Lex.
  return first == '(' || first == ';' || first == 0 ? "common-lisp" : "opencl";
}

std::string_view LexOrLisp(std::string_view t) {
  if (AnyLineStarts(t, {"%%", "%{", "%option"})) return "lex";
  const char first = FirstVisible(t);
  return first == '(' || first == ';' ? "common-lisp" : "lex";
}

// A dependency file as compilers write them: "target.o: source.c header.h \".
std::string_view DOrDepends(std::string_view t) {
  const std::string_view line = t.substr(0, t.find('\n'));
  const std::size_t colon = line.find(": ");
  const std::size_t blank = line.find(' ');
  // In "main.o: main.c" the colon is at 6 and the first blank at 7, and "main.o" has a dot, so it
  // is a makefile. Requiring the first blank right after the colon rules out a line with a blank
  // earlier on, such as "// see a.b: c".
  if (colon != std::string_view::npos && blank == colon + 1 && colon > 0 &&
      line.substr(0, colon).find('.') != std::string_view::npos) {
    return "makefile";
  }
  // A target with nothing after its colon, as in "main.o:", has no ": " for the test above to
  // find.
  if (!line.empty() && line.back() == ':') return "makefile";
  return "d";
}

std::string_view PascalOrPuppet(std::string_view t) {
  if (AnyLineStarts(t,
                    {"unit ", "program ", "library ", "uses ", "{$", "(*", "{", "begin",
                     "interface", "procedure ", "function "},
                    true)) {
    return "free-pascal";
  }
  if (Holds(t, "=>") || AnyLineStarts(t, {"class ", "node ", "define ", "include ", "#", "$"})) {
    return "puppet";
  }
  return "free-pascal";
}

std::string_view BitbakeOrClojure(std::string_view t) {
  const char first = FirstVisible(t);
  return first == '(' || first == ';' ? "clojure" : "bitbake";
}

std::string_view ActionScriptOrAngelScript(std::string_view t) {
  // ActionScript's "package" goes first because its classes stand inside one, and "class " is
  // among AngelScript's marks.
  if (AnyLineStarts(t, {"package", "import flash", "import mx"})) return "actionscript";
  if (AnyLineStarts(t, {"#include", "void ", "class ", "shared ", "funcdef "})) {
    return "angelscript";
  }
  return "actionscript";
}

std::string_view ProcessingOrArduino(std::string_view t) {
  // Arduino sketches define loop(), where Processing's define draw().
  return Holds(t, "void loop") ? "arduino" : "processing";
}

std::string_view FortranOrForth(std::string_view t) {
  return AnyLineStarts(t, {": ", "\\ "}) ? "forth" : "fortran";
}

std::string_view DotTpl(std::string_view t) {
  // Smarty's default delimiters are single braces, so a double one points to Go.
  return Holds(t, "{{") ? "go-template" : "smarty";
}

std::string_view ErlangOrJavaScript(std::string_view t) {
  if (AnyLineStarts(t, {"-module(", "-export(", "-include", "-mode(", "-define(", "%%", "main("})) {
    return "erlang";
  }
  if (AnyLineStarts(t, {"import ", "export ", "const ", "let ", "var ", "function", "class ", "//",
                        "/*", "'use strict'", "\"use strict\"", "module.exports", "require("})) {
    return "javascript";
  }
  return "";
}

// Modula-2's definition modules, or a list of C's X macros (LLVM's .def files), which C or C++
// includes; a Windows module-definition file (LIBRARY, EXPORTS) has none of these languages.
std::string_view DotDef(std::string_view t) {
  if (AnyLineStarts(t, {"DEFINITION MODULE", "FOREIGN MODULE"})) return "modula2";
  if (AnyLineStarts(t, {"LIBRARY", "EXPORTS", "NAME ", "DESCRIPTION ", "HEAPSIZE", "STACKSIZE"})) {
    return "";
  }
  // Asked after the Windows keywords and before the C marks: a file of blanks counts as Modula-2.
  if (FirstVisible(t) == 0) return "modula2";
  // A macro list is then judged like a header, so it comes out as C unless it shows a mark of C++
  // or Objective-C.
  if (AnyLineStarts(t, {"#", "//", "/*"})) return Header(t);
  return "";
}

}  // namespace

std::string_view PickByContent(ContentRule rule, std::string_view start) {
  // Every rule, the confirming ones included, sees this part alone; a mark that starts later or is
  // cut by its end isn't found.
  const std::string_view t = start.substr(0, kRuleBytes);
  switch (rule) {
    case ContentRule::kHeader:
      return Header(t);
    case ContentRule::kDotM:
      return DotM(t);
    case ContentRule::kPerlOrProlog:
      return PerlOrProlog(t);
    case ContentRule::kPerlOrRaku:
      return PerlOrRaku(t);
    case ContentRule::kInclude:
      return Include(t);
    case ContentRule::kTypescriptOrLinguist:
      return TypeScriptOrLinguist(t);
    case ContentRule::kDotV:
      return DotV(t);
    case ContentRule::kDotFs:
      return DotFs(t);
    case ContentRule::kDotPro:
      return DotPro(t);
    case ContentRule::kDotCls:
      return DotCls(t);
    case ContentRule::kDotR:
      return DotR(t);
    case ContentRule::kLispOrOpencl:
      return LispOrOpenCl(t);
    case ContentRule::kLexOrLisp:
      return LexOrLisp(t);
    case ContentRule::kDOrDepends:
      return DOrDepends(t);
    case ContentRule::kPascalOrPuppet:
      return PascalOrPuppet(t);
    case ContentRule::kBitbakeOrClojure:
      return BitbakeOrClojure(t);
    case ContentRule::kActionscriptOrAngelscript:
      return ActionScriptOrAngelScript(t);
    case ContentRule::kProcessingOrArduino:
      return ProcessingOrArduino(t);
    case ContentRule::kFortranOrForth:
      return FortranOrForth(t);
    case ContentRule::kDotTpl:
      return DotTpl(t);
    case ContentRule::kErlangOrJavascript:
      return ErlangOrJavaScript(t);
    case ContentRule::kDotDef:
      return DotDef(t);
    // These are listed one by one instead of under a default, so that compilers which check enum
    // switches can warn when a new rule has no case.
    case ContentRule::kSystemverilog:
    case ContentRule::kCsharp:
    case ContentRule::kForth:
    case ContentRule::kRackup:
    case ContentRule::kNewlisp:
    case ContentRule::kMathematica:
    case ContentRule::kJspTag:
    case ContentRule::kAspMaster:
    case ContentRule::kBrainfuck:
    case ContentRule::kRescript:
    case ContentRule::kGoTemplate:
    case ContentRule::kLinkerScript:
    case ContentRule::kReason:
    case ContentRule::kModula2Module:
    case ContentRule::kBluespec:
    case ContentRule::kErlangApp:
      return ConfirmLanguage(rule, t);
  }
  return "";
}

}  // namespace tallisk

#include "core/syntax/confirming_rules.h"

#include "core/syntax/content_text.h"

namespace tallisk {
namespace {

using content_text::AnyLineStarts;
using content_text::FirstVisible;
using content_text::Holds;

// The rules below confirm the one language that claims an extension other files use too
// (Vim's tutor.sv and tutor.cs are Swedish and Czech text): the language where the file shows
// a mark of it, none where it shows none.

// A confirming rule's answer: `language` for a file of blanks only, else what `rule` finds.
std::string_view Confirm(std::string_view t, std::string_view language,
                         std::string_view (*rule)(std::string_view)) {
  return FirstVisible(t) == 0 ? language : rule(t);
}

// Modula-2's program and implementation modules; Jetty's modules are .mod files of sections.
std::string_view Modula2Module(std::string_view t) {
  return AnyLineStarts(t, {"MODULE ", "IMPLEMENTATION MODULE", "DEFINITION MODULE", "(*"})
             ? "modula2"
             : "";
}

// Bluespec's packages; Perl's XS bootstrap files are .bs files, mostly empty.
std::string_view Bluespec(std::string_view t) {
  return AnyLineStarts(t, {"package ", "import ", "--", "{-", "interface ", "module "}) ? "bluespec"
                                                                                        : "";
}

// An Erlang application's resource file; Qt's macOS templates are Info.plist.app.
std::string_view ErlangApp(std::string_view t) {
  return Holds(t, "{application") ? "erlang" : "";
}

std::string_view SystemVerilog(std::string_view t) {
  return AnyLineStarts(
             t, {"module ", "interface ", "package ", "class ", "virtual class ", "`", "//", "/*",
                 "import ", "typedef ", "parameter ", "localparam ", "endmodule", "endpackage",
                 "endinterface", "covergroup ", "checker ", "bind ", "primitive "})
             ? "systemverilog"
             : "";
}

std::string_view CSharp(std::string_view t) {
  return AnyLineStarts(
             t, {"using ",    "global using ", "namespace ", "//",      "/*",        "#region",
                 "#if",       "#pragma",       "#nullable",  "#define", "[assembly", "public ",
                 "internal ", "class ",        "static ",    "sealed ", "partial ",  "abstract ",
                 "enum ",     "interface ",    "struct ",    "record ", "{",         "}"})
             ? "csharp"
             : "";
}

std::string_view Forth(std::string_view t) {
  return AnyLineStarts(t, {": ", "\\ ", "( "}) ? "forth" : "";
}

// Rack's config.ru and the like.
std::string_view Rackup(std::string_view t) {
  return AnyLineStarts(t, {"require", "run ", "use ", "map ", "#", "$", "Rack::", "app ", "ENV",
                           "if ", "load ", "Bundler"})
             ? "ruby"
             : "";
}

std::string_view NewLisp(std::string_view t) {
  const char first = FirstVisible(t);
  return first == '(' || first == ';' ? "newlisp" : "";
}

std::string_view Mathematica(std::string_view t) {
  return AnyLineStarts(t, {"(*"}) || Holds(t, "Notebook[") ? "mathematica" : "";
}

// A JSP tag file; Debian's lintian keeps its tags as .tag files of "Tag:" fields.
std::string_view JspTag(std::string_view t) {
  return Holds(t, "<%") || Holds(t, "<jsp:") || Holds(t, "${") ? "jsp" : "";
}

// An ASP.NET master page; Debian's base-passwd keeps its user tables as .master.
std::string_view AspMaster(std::string_view t) {
  return Holds(t, "<%") ? "asp" : "";
}

// Brainfuck's runs of its eight commands; bc's examples are .b files too.
std::string_view Brainfuck(std::string_view t) {
  for (std::string_view run : {"++++", "[-]", "[->", "[-<", ">>>>", "<<<<", "+++[", ">+<"}) {
    if (Holds(t, run)) return "brainfuck";
  }
  return "";
}

std::string_view ReScript(std::string_view t) {
  return AnyLineStarts(t, {"let ", "type ", "module ", "open ", "@", "external ", "include ",
                           "exception ", "switch "})
             ? "rescript"
             : "";
}

std::string_view GoTemplate(std::string_view t) {
  return Holds(t, "{{") ? "go-template" : "";
}

// GNU ld's scripts; Sun RPC's interface files are .x too.
std::string_view LinkerScript(std::string_view t) {
  return AnyLineStarts(
             t, {"SECTIONS", "OUTPUT_FORMAT", "OUTPUT_ARCH", "OUTPUT(", "ENTRY(", "MEMORY",
                 "SEARCH_DIR", "INCLUDE ", "STARTUP(", "TARGET(", "INPUT(", "GROUP(", "PROVIDE"})
             ? "linker-script"
             : "";
}

// Reason, unless it is C for re2c, whose rules stand in "/*!re2c" comments.
std::string_view Reason(std::string_view t) {
  return Holds(t, "re2c") || AnyLineStarts(t, {"#include"}) ? "" : "reason";
}

}  // namespace

std::string_view ConfirmLanguage(ContentRule rule, std::string_view t) {
  switch (rule) {
    case ContentRule::kSystemverilog:
      return Confirm(t, "systemverilog", SystemVerilog);
    case ContentRule::kCsharp:
      return Confirm(t, "csharp", CSharp);
    case ContentRule::kForth:
      return Confirm(t, "forth", Forth);
    case ContentRule::kRackup:
      return Confirm(t, "ruby", Rackup);
    case ContentRule::kNewlisp:
      return Confirm(t, "newlisp", NewLisp);
    case ContentRule::kMathematica:
      return Confirm(t, "mathematica", Mathematica);
    case ContentRule::kJspTag:
      return Confirm(t, "jsp", JspTag);
    case ContentRule::kAspMaster:
      return Confirm(t, "asp", AspMaster);
    case ContentRule::kBrainfuck:
      return Confirm(t, "brainfuck", Brainfuck);
    case ContentRule::kRescript:
      return Confirm(t, "rescript", ReScript);
    case ContentRule::kGoTemplate:
      return Confirm(t, "go-template", GoTemplate);
    case ContentRule::kLinkerScript:
      return Confirm(t, "linker-script", LinkerScript);
    case ContentRule::kReason:
      return Reason(t);
    case ContentRule::kModula2Module:
      return Confirm(t, "modula2", Modula2Module);
    case ContentRule::kBluespec:
      return Bluespec(t);  // an empty .bs is Perl's
    case ContentRule::kErlangApp:
      return Confirm(t, "erlang", ErlangApp);
    default:
      return "";  // a rule that picks among several languages
  }
}

}  // namespace tallisk

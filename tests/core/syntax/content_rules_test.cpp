// Both sides of every extension that several languages share, decided by the file's start.
#include "core/syntax/content_rules.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/syntax/language_detect.h"
#include "core/syntax/language_table.h"

namespace tallisk {
namespace {

struct Case {
  std::string name, start, id;
};

const Case kCases[] = {
    {"a.h", "#include <stdio.h>\nint f(void);\n", "c"},
    {"a.h", "#include <vector>\nint f();\n", "cpp"},
    {"a.h", "namespace x {\n}\n", "cpp"},
    {"a.h", "#import <Foundation/Foundation.h>\n@interface A\n@end\n", "objc"},
    {"a.h", "", "c"},
    {"a.m", "#import \"A.h\"\n@implementation A\n@end\n", "objc"},
    {"a.m", "% a comment\nfunction y = f(x)\n", "matlab"},
    {"a.m", ":- module a.\n", "mercury"},
    {"a.pl", "use strict;\nmy $x = 1;\n", "perl"},
    {"a.pl", "parent(a, b).\nanc(X, Y) :- parent(X, Y).\n", "prolog"},
    {"a.t", "use Test::More;\nok(1);\n", "perl"},
    {"a.t", "use v6;\nuse Test;\n", "raku"},
    {"a.inc", "<?php\necho 1;\n", "php"},
    {"a.inc", "<div>x</div>\n", "html"},
    {"a.inc", "#define X 1\n", "cpp"},
    {"a.inc", "{$IFDEF X}\nprocedure P;\n", "pascal"},
    {"a.inc", "; NASM\n%macro m 0\n", "assembly"},
    {"a.inc", "something\n", ""},
    {"a.ts", "const x: number = 1;\n", "typescript"},
    {"a.ts", "<?xml version=\"1.0\"?>\n<!DOCTYPE TS>\n<TS version=\"2.1\">\n", "qt-linguist"},
    {"a.v", "module top(input a);\nendmodule\n", "verilog"},
    {"a.v", "Require Import Arith.\nTheorem t : True.\n", "coq"},
    {"a.v", "fn main() {\n}\n", "v"},
    {"a.fs", "let x = 1\n", "fsharp"},
    {"a.fs", "#version 330\nvoid main() {}\n", "glsl"},
    {"a.fs", ": square dup * ;\n", "forth"},
    {"a.pro", "QT += core\nSOURCES += a.cpp\n", "qmake"},
    {"a.pro", "a :- b.\n", "prolog"},
    {"a.pro", "pro hello\nend\n", "idl"},
    {"a.cls", "\\NeedsTeXFormat{LaTeX2e}\n", "tex"},
    {"a.cls", "public with sharing class A {\n}\n", "apex"},
    {"a.cls", "VERSION 1.0 CLASS\nAttribute VB_Name = \"A\"\n", "vba"},
    {"a.r", "x <- 1\n", "r"},
    {"a.r", "REBOL [Title: \"x\"]\n", "rebol"},
    {"a.cl", "(defun f () 1)\n", "common-lisp"},
    {"a.cl", "__kernel void k(__global int* a) {}\n", "opencl"},
    {"a.l", "%{\n%}\n%%\n", "lex"},
    {"a.l", "(setq x 1)\n", "common-lisp"},
    {"a.d", "main.o: main.c main.h \\\n", "makefile"},
    {"a.d", "import std.stdio;\n", "d"},
    {"a.pp", "unit A;\ninterface\n", "free-pascal"},
    {"a.pp", "class nginx {\n  package { 'nginx': ensure => installed }\n}\n", "puppet"},
    {"a.bb", "SUMMARY = \"x\"\n", "bitbake"},
    {"a.bb", "(println 1)\n", "clojure"},
    {"a.as", "package {\nimport flash.display.Sprite;\n", "actionscript"},
    {"a.as", "void main() {\n}\n", "angelscript"},
    {"a.pde", "void setup() {}\nvoid draw() {}\n", "processing"},
    {"a.pde", "void setup() {}\nvoid loop() {}\n", "arduino"},
    {"a.f", "      PROGRAM P\n      END\n", "fortran"},
    {"a.f", ": hello .\" hi\" ;\n", "forth"},
    {"a.tpl", "{{ define \"x\" }}{{ end }}\n", "go-template"},
    {"a.tpl", "{$title}\n", "smarty"},
    {"a.es", "-module(a).\n-export([f/0]).\n", "erlang"},
    {"a.es", "export const x = 1;\n", "javascript"},
    {"a.es", "Bienvenido al tutor de Vim\n", ""},
    // An extension that one language claims and other files use too: the language where the
    // file shows a mark of it, none where it shows none, the language for a file of blanks.
    {"a.def", "DEFINITION MODULE A;\nEND A.\n", "modula2"},
    {"a.def", "LIBRARY a\nEXPORTS\n  f @1\n", ""},
    {"a.def", "\n\n", "modula2"},
    {"a.def", "// the relocations\nELF_RELOC(R_X86_64_NONE, 0)\n", "c"},
    {"a.def", "#ifndef X\n#error\n#endif\nX(std::string)\n", "cpp"},
    {"a.def", "R_X86_64_NONE 0\n", ""},
    {"a.sv", "module top;\nendmodule\n", "systemverilog"},
    {"a.svh", "`ifndef A\n", "systemverilog"},
    {"a.sv", "V\u00e4lkommen till Vim\n", ""},
    {"a.cs", "using System;\nclass A {}\n", "csharp"},
    {"a.cs", "V\u00edtejte ve v\u00fdukov\u00e9 lekci Vimu\n", ""},
    {"a.fr", ": square dup * ;\n", "forth"},
    {"a.fr", "Bienvenue dans le tutoriel de Vim\n", ""},
    {"config.ru", "require './app'\nrun App\n", "ruby"},
    {"a.ru", "Vim tutor\n", ""},
    {"a.nl", "(println 1)\n", "newlisp"},
    {"a.nl", "Welkom bij de Vim-cursus\n", ""},
    {"a.nb", "(* Content-type: application/vnd.wolfram.mathematica *)\n", "mathematica"},
    {"a.nb", "Velkommen til Vim\n", ""},
    {"a.tag", "<%@ tag body-content=\"empty\" %>\n", "jsp"},
    {"a.tag", "Tag: alien-tag\nSeverity: error\n", ""},
    {"a.master", "<%@ Master Language=\"C#\" %>\n", "asp"},
    {"passwd.master", "root::0:0:root:/root:/bin/bash\n", ""},
    {"a.b", "++++++++[>++++<-]>.\n", "brainfuck"},
    {"primes.b", "define p(n) {\n  return (n);\n}\n", ""},
    {"a.res", "let x = 1\n", "rescript"},
    {"a.res", "int main(void) {\n}\n", ""},
    {"a.tmpl", "{{ .Name }}\n", "go-template"},
    {"a.tmpl", "Hello, <: $lang :> world!\n", ""},
    {"a.x", "OUTPUT_FORMAT(\"elf64-x86-64\")\nSECTIONS\n{\n}\n", "linker-script"},
    {"a.x", "program PROG {\n  version V { int F(void) = 1; } = 1;\n} = 0x20000001;\n", ""},
    {"a.re", "let x = 1;\n", "reason"},
    {"a.mod", "MODULE Hello;\nBEGIN\nEND Hello.\n", "modula2"},
    {"deploy.mod", "# DO NOT EDIT\n\n[description]\nDeploys\n", ""},
    {"a.bs", "package Top where\n", "bluespec"},
    {"Mouse.bs", "", ""},
    {"a.app", "{application, a, [{vsn, \"1\"}]}.\n", "erlang"},
    {"Info.plist.app", "<?xml version=\"1.0\"?>\n<plist>\n", ""},
    {"lexer.re", "#include <stdio.h>\n/*!re2c\n  [a-z]+ { return 1; }\n*/\n", ""},
};

TEST(ContentRulesTest, PickEachSideOfASharedExtension) {
  std::set<std::string> covered;
  for (const Case& c : kCases) {
    const FileLanguage found = DetectLanguage(c.name, c.start, true);
    EXPECT_EQ(found.language ? std::string(found.language->id) : "", c.id)
        << c.name << ": " << c.start;
    covered.insert(c.name.substr(c.name.find('.') + 1) + "/" + c.id);
  }
  // Every language of every shared extension is reached by a case.
  for (const SharedExtension& shared : TheLanguageTable().shared) {
    for (std::uint16_t index : shared.languages) {
      const std::string key =
          std::string(shared.extension) + "/" + std::string(TheLanguageTable().languages[index].id);
      EXPECT_TRUE(covered.count(key)) << key;
    }
  }
}

}  // namespace
}  // namespace tallisk

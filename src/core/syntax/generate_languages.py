#!/usr/bin/env python3
"""Checks data/languages.json and writes the engine's language table from it.

    generate_languages.py DATA OUT_CPP OUT_HEADER

The data holds "pieces" (named literals and comments that languages share), "languages",
"sharedExtensions" (an extension that several languages claim, and the content rule that picks
one of them) and "binaryExtensions" (files never given a language).

A language's keys:
  id                  unique, lower case; the identity (names may repeat for variants)
  name                shown in reports; unique, unless "variantOf" names the id it is a dialect of
  extensions          lower case, without the leading dot; may hold dots ("blade.php")
  extensionsExactCase matched before the folded ones, in exactly this case (".C", ".H")
  fileNames           whole names, matched exactly; one in mixed case that begins with a capital
                      (Makefile, Dockerfile) also with A to Z in any case
  interpreters        program names of a shebang, without a version ("python" for python3.11)
  modes               Emacs mode and Vim filetype names, lower case
  like                the id of a language whose lexing keys this one takes where it has none
  lineComments        a marker, or {"marker", "start": anywhere | wordStart | notAfterDollar}
  blockComments       {"open", "close", "nests": never | always, "modeDirective", "directive",
                       "lexer"}, or the name of a piece
  strings             {"open", "close", "escape", "multiline", "prefixes", "wordStart",
                       "lexer"}, or the name of a piece
  codeEscape          a byte that takes the next one as it is, outside literals
  dollarQuotes        whether "$" before a quote makes a variable of it (Perl)
  comment             free text for the reader
The named lexers, for what data cannot say: cppRaw, rustRaw, longBracket, shortChar,
lineStartWord, heredoc, perlQuote.

The generator refuses (exit status 1, one message per fault) what would be a silent mistake:
a key it does not know, an id or name twice, an extension that two languages claim without a
content rule, a rule for an extension only one claims, a file name, interpreter or mode twice,
an unknown lexer or piece, and a language whose comments and literals need more bytes marked
than the block scanner can mark (16 that may open something, 16 inside).
"""

import json
import sys

LEXERS = {
    "cppRaw": "kCppRaw",
    "rustRaw": "kRustRaw",
    "longBracket": "kLongBracket",
    "shortChar": "kShortChar",
    "lineStartWord": "kLineStartWord",
    "heredoc": "kHeredoc",
    "perlQuote": "kPerlQuote",
}
STARTS = {"anywhere": "kAnywhere", "wordStart": "kWordStart", "notAfterDollar": "kNotAfterDollar"}
NESTS = {"never": False, "always": True}
LANGUAGE_KEYS = {
    "id", "name", "variantOf", "extensions", "extensionsExactCase", "fileNames", "interpreters",
    "modes", "like", "lineComments", "blockComments", "strings", "codeEscape", "dollarQuotes",
    "comment",
}
LEXING_KEYS = ("lineComments", "blockComments", "strings", "codeEscape", "dollarQuotes")
BLOCK_KEYS = {"open", "close", "nests", "modeDirective", "directive", "lexer"}
STRING_KEYS = {"open", "close", "escape", "multiline", "prefixes", "wordStart", "lexer"}
LINE_KEYS = {"marker", "start"}
MASK_ROOM = 16

errors = []


def fail(where, text):
    errors.append(f"{where}: {text}")


def cpp_string(text):
    """A C++ string literal of the UTF-8 bytes of `text`, every unusual byte as three octal digits."""
    out = []
    for byte in text.encode("utf-8"):
        c = chr(byte)
        if c in "\\\"":
            out.append("\\" + c)
        elif 32 <= byte < 127 and c != "?":
            out.append(c)
        else:
            out.append(f"\\{byte:03o}")
    return '"' + "".join(out) + '"'


def cpp_char(text):
    if not text:
        return "0"
    if len(text.encode("utf-8")) != 1:
        raise ValueError(text)
    byte = text.encode("utf-8")[0]
    return f"'\\{byte:03o}'"


def resolve(entry, pieces, where, kind):
    if isinstance(entry, str) and kind != "line":
        if entry not in pieces:
            fail(where, f"no piece named {entry!r}")
            return None
        return dict(pieces[entry])
    if isinstance(entry, str):
        if entry in pieces:
            return dict(pieces[entry])
        return {"marker": entry}
    if not isinstance(entry, dict):
        fail(where, f"{entry!r} is neither a piece's name nor an object")
        return None
    return dict(entry)


def check_keys(obj, allowed, where):
    for key in obj:
        if key not in allowed:
            fail(where, f"unknown key {key!r}")


class Mask:
    """The bytes a language needs marked, found as the judge finds them."""

    def __init__(self, where):
        self.code, self.inner, self.where = [], [], where

    def add(self, byte_text, which):
        if not byte_text:
            return
        byte = byte_text.encode("utf-8")[0]
        room = self.code if which == "code" else self.inner
        if byte in room:
            return
        room.append(byte)

    def check(self):
        for name, room in (("opening", self.code), ("inner", self.inner)):
            if len(room) > MASK_ROOM:
                fail(self.where, f"needs {len(room)} {name} bytes marked; the scanner marks "
                     f"{MASK_ROOM}: {bytes(room)!r}")


def lexing_of(language, pieces, where):
    lines, blocks, strings = [], [], []
    mask = Mask(where)
    for entry in language.get("blockComments", []):
        block = resolve(entry, pieces, where, "block")
        if block is None:
            continue
        check_keys(block, BLOCK_KEYS, where + " block comment")
        lexer = block.get("lexer")
        if lexer is not None and lexer not in LEXERS:
            fail(where, f"no lexer named {lexer!r}")
            continue
        nests = block.get("nests", "never")
        if nests not in NESTS:
            fail(where, f"nests is never or always, not {nests!r}")
            continue
        opening = block.get("open", "")
        closing = block.get("close", "")
        if not opening and lexer != "longBracket":
            fail(where, "a block comment needs an opening")
        if (NESTS[nests] or block.get("modeDirective")) and not opening:
            fail(where, "a block comment that nests needs an opening")
        if lexer == "lineStartWord":
            pass
        else:
            mask.add(opening or "[", "code")
        if lexer == "longBracket":
            mask.add("]", "inner")
        elif closing:
            mask.add(closing[0], "inner")
        if NESTS[nests] or block.get("modeDirective"):
            mask.add(opening[:1], "inner")
        blocks.append({"open": opening, "close": closing, "nests": NESTS[nests],
                       "delimiting": LEXERS.get(lexer, "kFixed"),
                       "directive": bool(block.get("directive")),
                       "nestsByMode": bool(block.get("modeDirective"))})
    for entry in language.get("lineComments", []):
        line = resolve(entry, pieces, where, "line")
        if line is None:
            continue
        check_keys(line, LINE_KEYS, where + " line comment")
        start = line.get("start", "anywhere")
        if start not in STARTS:
            fail(where, f"no marker start named {start!r}")
            continue
        if not line.get("marker"):
            fail(where, "a line comment needs a marker")
            continue
        mask.add(line["marker"][0], "code")
        lines.append({"marker": line["marker"], "start": STARTS[start]})
    escape = language.get("codeEscape", "")
    mask.add(escape, "code")
    for entry in language.get("strings", []):
        literal = resolve(entry, pieces, where, "string")
        if literal is None:
            continue
        check_keys(literal, STRING_KEYS, where + " string")
        lexer = literal.get("lexer")
        if lexer is not None and lexer not in LEXERS:
            fail(where, f"no lexer named {lexer!r}")
            continue
        opening = literal.get("open", "")
        closing = literal.get("close", "")
        if not opening and lexer != "longBracket":
            fail(where, "a string needs an opening")
        if not closing and lexer is None:
            fail(where, f"the string {opening!r} needs a closing")
        mask.add(opening[:1] or "[", "code")
        mask.add(literal.get("escape", ""), "inner")
        if lexer == "cppRaw":
            mask.add(")", "inner")
        elif lexer == "rustRaw":
            mask.add('"', "inner")
        elif lexer == "longBracket":
            mask.add("]", "inner")
        elif lexer in ("shortChar", "heredoc", "perlQuote"):
            pass
        else:
            mask.add(closing[:1], "inner")
        strings.append({"open": opening, "close": closing, "escape": literal.get("escape", ""),
                        "multiline": bool(literal.get("multiline")),
                        "delimiting": LEXERS.get(lexer, "kFixed"),
                        "prefixes": literal.get("prefixes", []),
                        "wordStart": bool(literal.get("wordStart"))})
    mask.check()
    return lines, blocks, strings, escape, bool(language.get("dollarQuotes")), mask


def main():
    data_path, out_cpp, out_header = sys.argv[1:4]
    with open(data_path, encoding="utf-8") as f:
        data = json.load(f)
    check_keys(data, {"about", "pieces", "languages", "sharedExtensions", "binaryExtensions"},
               data_path)
    pieces = data.get("pieces", {})
    languages = data["languages"]
    by_id = {}
    for index, language in enumerate(languages):
        where = f"{data_path}: language {language.get('id', index)!r}"
        check_keys(language, LANGUAGE_KEYS, where)
        if "id" not in language or "name" not in language:
            fail(where, "needs an id and a name")
            continue
        if language["id"] in by_id:
            fail(where, "id given twice")
        if language["id"] != language["id"].lower():
            fail(where, "an id is lower case")
        by_id[language["id"]] = language

    # "like": the lexing keys of another language, where this one has none.
    for language in languages:
        like = language.get("like")
        if like is None:
            continue
        seen = {language["id"]}
        while like is not None:
            if like not in by_id or like in seen:
                fail(f"{data_path}: language {language['id']!r}", f"like {like!r}: no such language")
                break
            seen.add(like)
            other = by_id[like]
            for key in LEXING_KEYS:
                if key not in language and key in other:
                    language[key] = other[key]
            like = other.get("like")

    names = {}
    for language in languages:
        where = f"{data_path}: language {language['id']!r}"
        variant = language.get("variantOf")
        if variant is not None:
            base = by_id.get(variant)
            if base is None or base.get("variantOf") or base["name"] != language["name"]:
                fail(where, f"variantOf {variant!r} must name a language of the same name")
            continue
        folded = language["name"].lower()
        if folded in names:
            fail(where, f"name {language['name']!r} also names {names[folded]!r}")
        names[folded] = language["id"]

    claims = {}
    lookups = {"exact": {}, "names": {}, "folded": {}, "interpreters": {}, "modes": {}}

    def claim(table, key, index, where, what):
        if key in lookups[table] and lookups[table][key] != index:
            other = languages[lookups[table][key]]["id"]
            fail(where, f"{what} {key!r} is claimed by {other!r} too")
        lookups[table][key] = index

    for index, language in enumerate(languages):
        where = f"{data_path}: language {language['id']!r}"
        for extension in language.get("extensions", []):
            if extension != extension.lower() or extension.startswith("."):
                fail(where, f"extension {extension!r}: lower case, without the dot")
            if index in claims.setdefault(extension, []):
                fail(where, f"extension {extension!r} given twice")
            claims[extension].append(index)
        for extension in language.get("extensionsExactCase", []):
            if extension == extension.lower():
                fail(where, f"extensionsExactCase {extension!r} holds no capital")
            claim("exact", extension, index, where, "extension")
        for name in language.get("fileNames", []):
            if "/" in name:
                fail(where, f"file name {name!r} holds a /")
            claim("names", name, index, where, "file name")
            # Only a name in mixed case is known in any case: BUILD or configure may well be
            # some other file's name.
            if name[:1].isupper() and any(c.islower() for c in name):
                claim("folded", name.lower(), index, where, "file name (any case)")
        for interpreter in language.get("interpreters", []):
            claim("interpreters", interpreter, index, where, "interpreter")
        for mode in language.get("modes", []):
            if mode != mode.lower():
                fail(where, f"mode {mode!r} is lower case")
            claim("modes", mode, index, where, "mode")

    shared = data.get("sharedExtensions", {})
    rules = sorted(set(shared.values()))
    for extension, claimants in sorted(claims.items()):
        if len(claimants) > 1 and extension not in shared:
            who = ", ".join(languages[i]["id"] for i in claimants)
            fail(data_path, f"extension {extension!r} is claimed by {who}: it needs a rule in "
                 "sharedExtensions")
    for extension in shared:
        if len(claims.get(extension, [])) < 2:
            fail(data_path, f"sharedExtensions {extension!r}: not claimed by two languages")

    lexings = []
    for language in languages:
        lexings.append(lexing_of(language, pieces, f"{data_path}: language {language['id']!r}"))

    binary = sorted(set(data.get("binaryExtensions", [])))
    for extension in binary:
        if extension in claims:
            fail(data_path, f"binary extension {extension!r} is claimed by a language")

    if errors:
        for error in errors:
            print(error, file=sys.stderr)
        sys.exit(1)

    write_header(out_header, rules)
    write_table(out_cpp, languages, lexings, claims, shared, rules, lookups, binary, by_id)


def rule_enum(rule):
    return "k" + "".join(part.capitalize() for part in rule.replace("_", "-").split("-"))


def write_header(path, rules):
    lines = [
        "// Written by generate_languages.py from data/languages.json: do not edit.",
        "#pragma once",
        "",
        "#include <cstdint>",
        "",
        "namespace tallisk {",
        "",
        "// The content rules that pick among the languages of a shared extension.",
        "enum class ContentRule : std::uint8_t {",
    ]
    lines += [f"  {rule_enum(rule)}," for rule in rules]
    lines += ["};", "", "}  // namespace tallisk", ""]
    write_if_changed(path, "\n".join(lines))


def views(items):
    return "{" + ", ".join(cpp_string(item) for item in items) + "}"


def write_table(path, languages, lexings, claims, shared, rules, lookups, binary, by_id):
    out = [
        "// Written by generate_languages.py from data/languages.json: do not edit.",
        '#include "core/syntax/language_table.h"',
        "",
        "namespace tallisk {",
        "namespace {",
        "",
        "using enum Delimiting;",
        "using enum MarkerStart;",
        "",
    ]
    for index, language in enumerate(languages):
        lines, blocks, strings, escape, dollar, mask = lexings[index]
        n = f"L{index}"
        for key, values in (("Ext", language.get("extensions", [])),
                            ("Exact", language.get("extensionsExactCase", [])),
                            ("Names", language.get("fileNames", [])),
                            ("Interp", language.get("interpreters", [])),
                            ("Modes", language.get("modes", []))):
            if values:
                out.append(f"constexpr std::string_view k{n}{key}[] = {views(values)};")
        if lines:
            items = ", ".join(f"{{{cpp_string(l['marker'])}, {l['start']}}}" for l in lines)
            out.append(f"constexpr LineComment k{n}Line[] = {{{items}}};")
        if blocks:
            items = ", ".join(
                f"{{{cpp_string(b['open'])}, {cpp_string(b['close'])}, "
                f"{str(b['nests']).lower()}, {b['delimiting']}, {str(b['directive']).lower()}, "
                f"{str(b['nestsByMode']).lower()}}}" for b in blocks)
            out.append(f"constexpr BlockComment k{n}Block[] = {{{items}}};")
        for s_index, s in enumerate(strings):
            if s["prefixes"]:
                out.append(f"constexpr std::string_view k{n}Prefix{s_index}[] = "
                           f"{views(s['prefixes'])};")
        if strings:
            items = []
            for s_index, s in enumerate(strings):
                prefixes = f"k{n}Prefix{s_index}" if s["prefixes"] else "{}"
                items.append(f"{{{cpp_string(s['open'])}, {cpp_string(s['close'])}, "
                             f"{cpp_char(s['escape'])}, {str(s['multiline']).lower()}, "
                             f"{s['delimiting']}, {prefixes}, {str(s['wordStart']).lower()}}}")
            out.append(f"constexpr StringLiteral k{n}String[] = {{{', '.join(items)}}};")
    out.append("")
    out.append("constexpr Language kLanguages[] = {")
    for index, language in enumerate(languages):
        lines, blocks, strings, escape, dollar, mask = lexings[index]
        n = f"L{index}"

        def span(key, present):
            return f"k{n}{key}" if present else "{}"

        out.append("    {")
        out.append(f"        .name = {cpp_string(language['name'])},")
        out.append(f"        .extensions = {span('Ext', language.get('extensions'))},")
        out.append(f"        .fileNames = {span('Names', language.get('fileNames'))},")
        out.append(f"        .lineComments = {span('Line', lines)},")
        out.append(f"        .blockComments = {span('Block', blocks)},")
        out.append(f"        .strings = {span('String', strings)},")
        out.append(f"        .codeEscape = {cpp_char(escape)},")
        out.append(f"        .dollarQuotes = {str(dollar).lower()},")
        out.append(f"        .id = {cpp_string(language['id'])},")
        out.append(f"        .variant = {str('variantOf' in language).lower()},")
        out.append(f"        .extensionsExactCase = "
                   f"{span('Exact', language.get('extensionsExactCase'))},")
        out.append(f"        .interpreters = {span('Interp', language.get('interpreters'))},")
        out.append(f"        .modes = {span('Modes', language.get('modes'))},")
        code = bytes(mask.code).decode("latin-1")
        inner = bytes(mask.inner).decode("latin-1")
        out.append(f"        .codeBytes = {cpp_bytes(mask.code)},")
        out.append(f"        .innerBytes = {cpp_bytes(mask.inner)},")
        out.append("        .masksGiven = true,")
        out.append("    },")
        del code, inner
    out.append("};")
    out.append("")

    def index_table(name, entries):
        entries = sorted(entries, key=lambda e: e[0].encode("utf-8"))
        items = ",\n    ".join(f"{{{cpp_string(k)}, {v}}}" for k, v in entries)
        out.append(f"constexpr NamedIndex {name}[] = {{\n    {items}}};")

    index_table("kExactFileNames", lookups["names"].items())
    index_table("kFoldedFileNames", lookups["folded"].items())
    index_table("kExtensions", [(e, c[0]) for e, c in claims.items() if len(c) == 1])
    index_table("kExactExtensions", lookups["exact"].items())
    index_table("kInterpreters", lookups["interpreters"].items())
    index_table("kModes", lookups["modes"].items())
    named = {}
    for index, language in enumerate(languages):
        if "variantOf" not in language:
            named[language["name"].lower()] = index
    for index, language in enumerate(languages):
        named.setdefault(language["id"], index)
    index_table("kNames", named.items())

    shared_items = []
    for extension in sorted(shared, key=lambda e: e.encode("utf-8")):
        members = claims[extension]
        array = "kShared" + str(len(shared_items))
        out.append(f"constexpr std::uint16_t {array}[] = {{{', '.join(map(str, members))}}};")
        shared_items.append(f"{{{cpp_string(extension)}, ContentRule::{rule_enum(shared[extension])}, "
                            f"{array}}}")
    out.append(f"constexpr SharedExtension kShared[] = {{\n    {', '.join(shared_items)}}};")
    out.append(f"constexpr std::string_view kBinary[] = {views(binary)};")
    out += [
        "",
        "}  // namespace",
        "",
        "const LanguageTable& TheLanguageTable() {",
        "  static constexpr LanguageTable table{kLanguages, kExactFileNames, kFoldedFileNames,",
        "                                      kExtensions, kExactExtensions, kShared,",
        "                                      kInterpreters, kModes, kNames, kBinary};",
        "  return table;",
        "}",
        "",
        "}  // namespace tallisk",
        "",
    ]
    write_if_changed(path, "\n".join(out))


def cpp_bytes(values):
    text = "".join(f"\\{b:03o}" for b in values)
    return f'std::string_view("{text}", {len(values)})'


def write_if_changed(path, text):
    try:
        with open(path, encoding="utf-8") as f:
            if f.read() == text:
                return
    except OSError:
        pass
    with open(path + ".tmp", "w", encoding="utf-8") as f:
        f.write(text)
    import os
    os.replace(path + ".tmp", path)


if __name__ == "__main__":
    main()

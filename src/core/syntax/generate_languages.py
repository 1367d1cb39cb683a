#!/usr/bin/env python3
"""Checks data/languages.json and writes the engine's language table from it.

    generate_languages.py DATA OUT_CPP OUT_HEADER

The data holds "pieces" (named literals and comments that languages share), "languages",
"sharedExtensions" (an extension that several languages claim, and the content rule that picks
one of them), "confirmedExtensions" (an extension that one language claims but other files use
too, and the content rule that must find that language in the file, or it gets none) and
"binaryExtensions" (files never given a language).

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
  lineComments        a marker, or {"marker", "start": anywhere | wordStart | notAfterDollar,
                       "notBefore": a byte after the marker that makes it no comment,
                       "spliced": a backslash ending the line carries the comment on to the
                       next line, as C's preprocessor splices lines before it reads comments}
  blockComments       {"open", "close", "nests": never | always, "modeDirective", "directive",
                       "lexer"}, or the name of a piece
  strings             {"open", "close", "escape", "multiline", "prefixes", "wordStart",
                       "doubledClose", "codeOpen", "codeClose", "lexer"}, or the name of a piece
  codeEscape          a byte that takes the next one as it is, outside literals
  dollarQuotes        whether "$" before a quote makes a variable of it (Perl)
  wordsBeforeRegex    the keywords after which a regex or percent literal may open
  embedded            [{"tag", "language": an id}]: parts in another language (HTML's <script>)
  comment             free text for the reader
The named lexers, for what data cannot say: cppRaw, rustRaw, longBracket, shortChar,
lineStartWord, heredoc, shellHeredoc, phpHeredoc, perlQuote, percent, regex, quoteRun,
blockScalar, quasiQuote.

The generator refuses (exit status 1, one message per fault) what would be a silent mistake:
a key it does not know, an id or name twice, an extension that two languages claim without a
content rule, a shared rule for an extension only one claims, a confirming rule for one that
several claim, a file name, interpreter or mode twice,
an unknown lexer or piece, and a language whose comments and literals need more bytes marked
than the block scanner can mark (16 that may open something, 16 inside).
"""

import json
import sys

from language_table_writer import write_header, write_table

LEXERS = {
    "cppRaw": "kCppRaw",
    "rustRaw": "kRustRaw",
    "longBracket": "kLongBracket",
    "shortChar": "kShortChar",
    "lineStartWord": "kLineStartWord",
    "heredoc": "kHeredoc",
    "shellHeredoc": "kShellHeredoc",
    "phpHeredoc": "kPhpHeredoc",
    "perlQuote": "kPerlQuote",
    "percent": "kPercent",
    "regex": "kRegex",
    "quoteRun": "kQuoteRun",
    "blockScalar": "kBlockScalar",
    "quasiQuote": "kQuasiQuote",
}
# The lexers whose closing byte the scan does not mark.
UNMARKED_CLOSE = ("shortChar", "heredoc", "shellHeredoc", "phpHeredoc", "perlQuote", "percent",
                  "regex", "blockScalar")
STARTS = {"anywhere": "kAnywhere", "wordStart": "kWordStart", "notAfterDollar": "kNotAfterDollar"}
NESTS = {"never": False, "always": True}
LANGUAGE_KEYS = {
    "id", "name", "variantOf", "extensions", "extensionsExactCase", "fileNames", "interpreters",
    "modes", "like", "lineComments", "blockComments", "strings", "codeEscape", "dollarQuotes",
    "wordsBeforeRegex", "embedded", "comment",
}
LEXING_KEYS = ("lineComments", "blockComments", "strings", "codeEscape", "dollarQuotes",
               "wordsBeforeRegex", "embedded")
BLOCK_KEYS = {"open", "close", "nests", "modeDirective", "directive", "lexer"}
STRING_KEYS = {"open", "close", "escape", "multiline", "prefixes", "wordStart", "lexer",
               "doubledClose", "codeOpen", "codeClose"}
LINE_KEYS = {"marker", "start", "notBefore", "spliced"}
MASK_ROOM = 16

errors = []


def fail(where, text):
    errors.append(f"{where}: {text}")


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
        lines.append({"marker": line["marker"], "start": STARTS[start],
                      "notBefore": line.get("notBefore", ""),
                      "spliced": bool(line.get("spliced"))})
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
        if bool(literal.get("codeOpen")) != bool(literal.get("codeClose")):
            fail(where, f"the string {opening!r} needs both codeOpen and codeClose or neither")
        mask.add(literal.get("codeOpen", "")[:1], "inner")
        if lexer == "cppRaw":
            mask.add(")", "inner")
        elif lexer in ("rustRaw", "quoteRun"):
            mask.add('"', "inner")
        elif lexer == "longBracket":
            mask.add("]", "inner")
        elif lexer == "quasiQuote":
            mask.add("|", "inner")
        elif lexer in UNMARKED_CLOSE:
            pass
        else:
            mask.add(closing[:1], "inner")
        strings.append({"open": opening, "close": closing, "escape": literal.get("escape", ""),
                        "multiline": bool(literal.get("multiline")),
                        "delimiting": LEXERS.get(lexer, "kFixed"),
                        "prefixes": literal.get("prefixes", []),
                        "wordStart": bool(literal.get("wordStart")),
                        "doubledClose": bool(literal.get("doubledClose")),
                        "codeOpen": literal.get("codeOpen", ""),
                        "codeClose": literal.get("codeClose", "")})
    return lines, blocks, strings, escape, bool(language.get("dollarQuotes")), mask


def main():
    data_path, out_cpp, out_header = sys.argv[1:4]
    with open(data_path, encoding="utf-8") as f:
        data = json.load(f)
    check_keys(data, {"about", "pieces", "languages", "sharedExtensions", "confirmedExtensions",
                      "binaryExtensions"}, data_path)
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

    shared = dict(data.get("sharedExtensions", {}))
    confirmed = data.get("confirmedExtensions", {})
    for extension, claimants in sorted(claims.items()):
        if len(claimants) > 1 and extension not in shared:
            who = ", ".join(languages[i]["id"] for i in claimants)
            fail(data_path, f"extension {extension!r} is claimed by {who}: it needs a rule in "
                 "sharedExtensions")
    for extension in shared:
        if len(claims.get(extension, [])) < 2:
            fail(data_path, f"sharedExtensions {extension!r}: not claimed by two languages")
    for extension, rule in confirmed.items():
        if len(claims.get(extension, [])) != 1:
            fail(data_path, f"confirmedExtensions {extension!r}: not claimed by one language")
        shared[extension] = rule
    rules = sorted(set(shared.values()))

    lexings = []
    for language in languages:
        lexings.append(lexing_of(language, pieces, f"{data_path}: language {language['id']!r}"))
    # A language's embedded parts are judged with its masks: their bytes, and its tags'.
    index_of = {language["id"]: index for index, language in enumerate(languages)}
    for index, language in enumerate(languages):
        mask = lexings[index][5]
        for part in language.get("embedded", []):
            other = index_of.get(part.get("language"))
            if other is None or not part.get("tag") or set(part) != {"tag", "language"}:
                fail(mask.where, f"embedded {part!r}: a tag and the id of a language")
                continue
            for byte in lexings[other][5].code:
                mask.add(chr(byte), "code")
            for byte in lexings[other][5].inner:
                mask.add(chr(byte), "inner")
            mask.add("<", "code")
            mask.add("<", "inner")
            mask.add(">", "code")
    for lexing in lexings:
        lexing[5].check()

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


if __name__ == "__main__":
    main()

"""Writes the engine's language table, checked by generate_languages.py, as C++."""

import os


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
        "// The content rules that pick among the languages of a shared extension, or confirm the",
        "// one language of an extension that other files use too.",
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
        if language.get("wordsBeforeRegex"):
            out.append(f"constexpr std::string_view k{n}Words[] = "
                       f"{views(language['wordsBeforeRegex'])};")
        if language.get("embedded"):
            items = ", ".join(f"{{{cpp_string(e['tag'])}, {cpp_string(e['language'])}}}"
                              for e in language["embedded"])
            out.append(f"constexpr EmbeddedLanguage k{n}Parts[] = {{{items}}};")
        if lines:
            items = ", ".join(f"{{{cpp_string(l['marker'])}, {l['start']}, "
                              f"{cpp_char(l['notBefore'])}, {str(l['spliced']).lower()}}}"
                              for l in lines)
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
                             f"{s['delimiting']}, {prefixes}, {str(s['wordStart']).lower()}, "
                             f"{str(s['doubledClose']).lower()}, {cpp_string(s['codeOpen'])}, "
                             f"{cpp_string(s['codeClose'])}}}")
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
        out.append(f"        .wordsBeforeRegex = {span('Words', language.get('wordsBeforeRegex'))},")
        out.append(f"        .embedded = {span('Parts', language.get('embedded'))},")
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
    index_table("kExtensions", [(e, c[0]) for e, c in claims.items() if e not in shared])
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
    os.replace(path + ".tmp", path)

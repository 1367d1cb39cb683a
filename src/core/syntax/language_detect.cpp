#include "core/syntax/language_detect.h"

#include <string.h>

#include <algorithm>
#include <array>
#include <cstring>

#include "core/syntax/content_rules.h"
#include "core/syntax/language_table.h"
#include "platform/ascii_case.h"

namespace tallisk {
namespace {

// Keys longer than this are in no lookup; a longer text is looked up as none.
constexpr std::size_t kLongestKey = 48;
// The lines a Vim mode line is looked for in, at the start and at the end.
constexpr int kModeLines = 5;
constexpr std::size_t kMinifiedLine = 2000;
// How far a NUL byte is looked for, as git looks for one.
constexpr std::size_t kBinaryHead = 8 * 1024;

// A text folded to lower case in room of its own; empty when too long for any key.
class Folded {
 public:
  explicit Folded(std::string_view text) {
    if (text.size() > kLongestKey) return;
    for (std::size_t i = 0; i < text.size(); ++i) room_[i] = AsciiLower(text[i]);
    size_ = text.size();
  }
  std::string_view view() const { return {room_.data(), size_}; }

 private:
  std::array<char, kLongestKey> room_{};
  std::size_t size_ = 0;
};

template <typename Entry, typename Key>
const Entry* Find(std::span<const Entry> entries, std::string_view key, Key keyOf) {
  const auto it =
      std::lower_bound(entries.begin(), entries.end(), key,
                       [&](const Entry& e, std::string_view k) { return keyOf(e) < k; });
  return it != entries.end() && keyOf(*it) == key ? &*it : nullptr;
}

const Language* Lookup(std::span<const NamedIndex> index, std::string_view key) {
  if (key.empty() || key.size() > kLongestKey) return nullptr;
  const NamedIndex* found = Find(index, key, [](const NamedIndex& e) { return e.key; });
  return found ? &TheLanguageTable().languages[found->language] : nullptr;
}

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

// The known formats' first bytes, for files without a NUL in their first block.
bool HasBinaryMagic(std::string_view start) {
  static constexpr std::string_view kMagic[] = {"%PDF-",
                                                "\x89PNG",
                                                "GIF87a",
                                                "GIF89a",
                                                "PK\x03\x04",
                                                "\x1f\x8b",
                                                "BZh",
                                                "\xfd"
                                                "7zXZ",
                                                "7z\xbc\xaf",
                                                "\xff\xd8\xff",
                                                "\x7f"
                                                "ELF",
                                                "OggS",
                                                "fLaC",
                                                "wOFF",
                                                "wOF2",
                                                "\xca\xfe\xba\xbe",
                                                "!<arch>\n",
                                                "ID3",
                                                "Rar!\x1a",
                                                "\xd0\xcf\x11\xe0",
                                                "MSCF",
                                                "RIFF"};
  return std::any_of(std::begin(kMagic), std::end(kMagic),
                     [start](std::string_view magic) { return start.starts_with(magic); });
}

bool IsBinary(std::string_view extension, std::string_view start) {
  const auto& binary = TheLanguageTable().binaryExtensions;
  if (!extension.empty()) {
    const Folded folded(extension);
    if (std::binary_search(binary.begin(), binary.end(), folded.view())) return true;
  }
  if (start.empty()) return false;
  return std::memchr(start.data(), 0, std::min(start.size(), kBinaryHead)) != nullptr ||
         HasBinaryMagic(start);
}

// The line of `text` from `at` on, without its line end.
std::string_view LineAt(std::string_view text, std::size_t at) {
  std::string_view line = text.substr(at, text.find('\n', at) - at);
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

// The word at the start of `text` that can name a mode: letters, digits and "+-_#".
std::string_view ModeWord(std::string_view text) {
  std::size_t end = 0;
  while (end < text.size()) {
    const char c = text[end];
    const bool word = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                      c == '+' || c == '-' || c == '_' || c == '#';
    if (!word) break;
    ++end;
  }
  return text.substr(0, end);
}

const Language* ByMode(std::string_view mode) {
  if (mode.ends_with("-mode")) mode.remove_suffix(5);
  return Lookup(TheLanguageTable().modes, Folded(mode).view());
}

// "-*- C++ -*-" or "-*- mode: c++; coding: utf-8 -*-".
const Language* EmacsMode(std::string_view line) {
  const std::size_t open = line.find("-*-");
  if (open == std::string_view::npos) return nullptr;  // the usual case: one search for "-"
  const std::size_t close = line.find("-*-", open + 3);
  if (close == std::string_view::npos) return nullptr;
  std::string_view inside = line.substr(open + 3, close - open - 3);
  if (inside.find(':') == std::string_view::npos) {
    while (!inside.empty() && IsBlank(inside.front())) inside.remove_prefix(1);
    return ByMode(ModeWord(inside));
  }
  for (std::size_t at = 0; at < inside.size();) {
    const std::size_t end = std::min(inside.find(';', at), inside.size());
    std::string_view pair = inside.substr(at, end - at);
    at = end + 1;
    while (!pair.empty() && IsBlank(pair.front())) pair.remove_prefix(1);
    if (pair.size() > 5 && Folded(pair.substr(0, 5)).view() == "mode:") {
      pair.remove_prefix(5);
      while (!pair.empty() && IsBlank(pair.front())) pair.remove_prefix(1);
      return ByMode(ModeWord(pair));
    }
  }
  return nullptr;
}

// "vim: set ft=python:", "vi: filetype=sh", "ex: syntax=c" after a blank or at the line's start.
// Lines hold few colons, so the tags are looked for before each.
const Language* VimMode(std::string_view line) {
  for (std::size_t colon = line.find(':'); colon != std::string_view::npos;
       colon = line.find(':', colon + 1)) {
    std::size_t tag = std::string_view::npos;
    for (std::string_view word : {"vim", "Vim", "vi", "ex"}) {
      if (colon >= word.size() && line.substr(colon - word.size(), word.size()) == word) {
        tag = colon - word.size();
        break;
      }
    }
    if (tag == std::string_view::npos || (tag > 0 && !IsBlank(line[tag - 1]))) continue;
    const std::string_view rest = line.substr(colon + 1);
    for (std::string_view key : {"filetype=", "ft=", "syntax=", "syn="}) {
      for (std::size_t k = rest.find(key); k != std::string_view::npos; k = rest.find(key, k + 1)) {
        if (k > 0 && !IsBlank(rest[k - 1]) && rest[k - 1] != ':') continue;
        return ByMode(ModeWord(rest.substr(k + key.size())));
      }
    }
  }
  return nullptr;
}

// A file's first lines, each without its line end, found once for every look at them.
struct HeadLines {
  std::array<std::string_view, kModeLines> lines{};
  int count = 0;
  std::size_t end = 0;  // where the bytes after them begin

  explicit HeadLines(std::string_view start) {
    while (count < kModeLines && end < start.size()) {
      const void* lf = std::memchr(start.data() + end, '\n', start.size() - end);
      const std::size_t stop =
          lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - start.data()) : start.size();
      std::string_view line = start.substr(end, stop - end);
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      lines[static_cast<std::size_t>(count++)] = line;
      end = stop + 1;
    }
    end = std::min(end, start.size());
  }
};

const Language* ModeLine(const HeadLines& head, std::string_view start, bool whole) {
  if (head.count == 0) return nullptr;
  // Emacs reads its mode from the first line, or the second after a shebang.
  if (const Language* found = EmacsMode(head.lines[0])) return found;
  if (head.count > 1 && head.lines[0].starts_with("#!")) {
    if (const Language* found = EmacsMode(head.lines[1])) return found;
  }
  for (int line = 0; line < head.count; ++line) {
    if (const Language* found = VimMode(head.lines[static_cast<std::size_t>(line)])) return found;
  }
  if (!whole || head.end >= start.size()) return nullptr;
  // The last lines, read backwards from the end, none of them among the first ones.
  std::size_t end = start.size();
  if (start.back() == '\n') --end;
  for (int line = 0; line < kModeLines && end > head.end; ++line) {
    const void* lf = memrchr(start.data() + head.end, '\n', end - head.end);
    const std::size_t from =
        lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - start.data()) + 1 : head.end;
    if (const Language* found = VimMode(start.substr(from, end - from))) return found;
    if (!lf) break;
    end = from - 1;
  }
  return nullptr;
}

std::string_view BaseName(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

const Language* ByInterpreter(std::string_view program) {
  const auto& index = TheLanguageTable().interpreters;
  if (const Language* found = Lookup(index, program)) return found;
  // "python3.11", "guile-3.0": the program without its version.
  while (!program.empty() && ((program.back() >= '0' && program.back() <= '9') ||
                              program.back() == '.' || program.back() == '-')) {
    program.remove_suffix(1);
  }
  return Lookup(index, program);
}

// "#!/bin/sh", "#!/usr/bin/env python3", "#!/usr/bin/env -S VAR=1 perl -w".
const Language* Shebang(std::string_view start) {
  if (!start.starts_with("#!")) return nullptr;
  std::string_view line = LineAt(start, 2);
  std::array<std::string_view, 8> words{};
  std::size_t count = 0;
  while (count < words.size()) {
    while (!line.empty() && IsBlank(line.front())) line.remove_prefix(1);
    if (line.empty()) break;
    std::size_t end = 0;
    while (end < line.size() && !IsBlank(line[end])) ++end;
    words[count++] = line.substr(0, end);
    line.remove_prefix(end);
  }
  if (count == 0) return nullptr;
  std::string_view program = BaseName(words[0]);
  if (program == "env") {
    std::size_t next = 1;
    // env's options and VAR=value assignments stand before the program; -S splits the rest.
    while (next < count &&
           (words[next].starts_with("-") || words[next].find('=') != std::string_view::npos)) {
      ++next;
    }
    if (next == count) return nullptr;
    program = BaseName(words[next]);
  }
  return ByInterpreter(program);
}

const Language* Pick(const SharedExtension& shared, std::string_view start) {
  const std::string_view id = PickByContent(shared.rule, start);
  for (std::uint16_t index : shared.languages) {
    const Language& language = TheLanguageTable().languages[index];
    if (language.id == id) return &language;
  }
  return nullptr;
}

// By the extensions of `name`, the longest first.
const Language* ByExtension(std::string_view name, std::string_view start) {
  const LanguageTable& table = TheLanguageTable();
  for (std::size_t dot = name.find('.', 1); dot != std::string_view::npos;
       dot = name.find('.', dot + 1)) {
    const std::string_view extension = name.substr(dot + 1);
    if (extension.empty() || extension.size() > kLongestKey) continue;
    if (const Language* found = Lookup(table.exactExtensions, extension)) return found;
    const Folded folded(extension);
    if (const Language* found = Lookup(table.extensions, folded.view())) return found;
    const SharedExtension* shared =
        Find(table.shared, folded.view(), [](const SharedExtension& e) { return e.extension; });
    if (shared) return Pick(*shared, start);
  }
  return nullptr;
}

// Whether a file reads as a C or C++ header: it begins with a directive of the preprocessor or
// a comment of C's, and a line of its head is an #include, a guard or #pragma once.
bool ReadsAsHeader(std::string_view start) {
  const std::string_view head = start.substr(0, 4 * 1024);
  const std::size_t first = head.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return false;
  const std::string_view begin = head.substr(first);
  if (!begin.starts_with("#if") && !begin.starts_with("#include") &&
      !begin.starts_with("#pragma once") && !begin.starts_with("#define") &&
      !begin.starts_with("//") && !begin.starts_with("/*")) {
    return false;
  }
  for (std::size_t at = first; at < head.size();) {
    const std::size_t end = std::min(head.find('\n', at), head.size());
    const std::string_view line = head.substr(at, end - at);
    for (std::string_view mark : {"#include", "#ifndef", "#pragma once"}) {
      if (line.starts_with(mark)) return true;
    }
    at = end + 1;
  }
  return false;
}

// By the whole name, exact case first.
const Language* ByFileName(std::string_view name) {
  const LanguageTable& table = TheLanguageTable();
  const Language* found = Lookup(table.fileNames, name);
  return found ? found : Lookup(table.foldedFileNames, Folded(name).view());
}

bool LooksGenerated(std::string_view name, const HeadLines& head) {
  if (name.find(".min.") != std::string_view::npos) return true;
  for (int i = 0; i < head.count; ++i) {
    const std::string_view line = head.lines[static_cast<std::size_t>(i)];
    // Minified: a line of 2,000 bytes or more among the first ones.
    if (line.size() >= kMinifiedLine) return true;
    // "Code generated by", "@generated", "<auto-generated" share a word.
    if (line.find("DO NOT EDIT") != std::string_view::npos) return true;
    for (std::size_t at = line.find("generated"); at != std::string_view::npos;
         at = line.find("generated", at + 1)) {
      const std::string_view before = line.substr(0, at);
      if (before.ends_with("Code ") || before.ends_with("@") || before.ends_with("<auto-")) {
        return true;
      }
    }
  }
  return false;
}

}  // namespace

const Language* LanguageByName(std::string_view name) {
  return Lookup(TheLanguageTable().names, Folded(name).view());
}

FileLanguage DetectLanguage(std::string_view fileName, std::string_view start, bool whole) {
  const std::string_view name = BaseName(fileName);
  const std::size_t dot = name.rfind('.');
  const std::string_view last =
      dot == std::string_view::npos || dot == 0 ? std::string_view() : name.substr(dot + 1);
  if (IsBinary(last, start)) return {};
  const Language* found = ByFileName(name);
  const HeadLines head(start);
  if (!found) found = ModeLine(head, start, whole);
  if (!found) found = Shebang(start);
  // An include file of a language named before ".inc" (completion.bash.inc, a.php.inc).
  if (!found && name.ends_with(".inc") && name.size() > 4) {
    found = ByExtension(name.substr(0, name.size() - 4), start);
  }
  if (!found) found = ByExtension(name, start);
  // A template of a file (config.h.in, phpunit.xml.dist) is in the file's language.
  for (std::string_view suffix : {".in", ".dist", ".example", ".sample", ".template"}) {
    if (found || !name.ends_with(suffix) || name.size() == suffix.size()) continue;
    found = ByExtension(name.substr(0, name.size() - suffix.size()), start);
  }
  // A variant of a file known by its whole name: Dockerfile.alpine, Makefile.win32.
  if (const std::size_t stem = name.find('.', 1); !found && stem != std::string_view::npos) {
    found = ByFileName(name.substr(0, stem));
  }
  // A header without an extension is C++'s (<vector>, Qt's <QtCore>): C's headers end in ".h".
  if (!found && dot == std::string_view::npos && ReadsAsHeader(start)) {
    static const Language* const cpp = LanguageByName("C++");
    found = cpp;
  }
  if (!found) return {};
  return {found, LooksGenerated(name, head)};
}

}  // namespace tallisk

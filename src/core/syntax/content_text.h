#pragma once

// What the content rules look for in a file's first bytes.
#include <string.h>

#include <initializer_list>
#include <string_view>

#include "platform/ascii_case.h"

namespace tallisk::content_text {

// Whether `text` begins with the lower-case `word`, A to Z in any case.
inline bool StartsFolded(std::string_view text, std::string_view word) {
  if (text.size() < word.size()) return false;
  for (std::size_t i = 0; i < word.size(); ++i) {
    if (AsciiLower(text[i]) != word[i]) return false;
  }
  return true;
}

// Whether a line of `text`, after its leading blanks, begins with one of `words` (with `fold`,
// A to Z in any case against lower-case words).
inline bool AnyLineStarts(std::string_view text, std::initializer_list<std::string_view> words,
                          bool fold = false) {
  std::size_t at = 0;
  while (at < text.size()) {
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
    const std::size_t end = text.find('\n', at);
    const std::string_view line =
        text.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
    for (std::string_view word : words) {
      if (fold ? StartsFolded(line, word) : line.starts_with(word)) return true;
    }
    if (end == std::string_view::npos) break;
    at = end + 1;
  }
  return false;
}

// Whether `part` stands anywhere in `text`.
inline bool Holds(std::string_view text, std::string_view part) {
  if (text.size() < part.size()) return false;
  return memmem(text.data(), text.size(), part.data(), part.size()) != nullptr;
}

// The first byte that is no blank or line end; 0 for none.
inline char FirstVisible(std::string_view text) {
  for (char c : text) {
    if (c != ' ' && c != '\t' && c != '\r' && c != '\n') return c;
  }
  return 0;
}

}  // namespace tallisk::content_text

#pragma once

// What the syntax judge's lexers share: byte classes and how far they may read.

#include <cstddef>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>

#include "core/scan/line_masks.h"

namespace tallisk::lexing {

// The most bytes a bounded rule reads from where it is tried: a C++ raw string's opening R"d(
// with a delimiter of 16, a long bracket's level, a regex's flags. A rule that begins nearer a
// block's end than this waits for the next block; a rule that reads further (a heredoc's word)
// says how much it needs.
inline constexpr std::size_t kLookahead = 40;
// How far rules look back (prefixes, Rust's r###", the keyword before a regex).
inline constexpr std::size_t kBehind = 64;
static_assert(kLookahead <= LineMaskPadding(0));

// What a rule returns when the bytes judged end before it can tell: it is tried again with
// more of the file.
inline constexpr std::size_t kWait = std::numeric_limits<std::size_t>::max();

// Letters, digits, "_" and every byte of a multi-byte character.
inline bool IsWord(char c) {
  const auto u = static_cast<unsigned char>(c);
  return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_' ||
         u >= 0x80;
}

// A space or a tab.
inline bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

// A line end as the judge sees it: LF, the CR of CR LF, or the zeroed byte after the bytes.
inline bool IsLineEnd(char c) {
  return c == '\n' || c == '\r' || c == 0;
}

// The bracket that closes `open`, one of ( [ { <; 0 for any other byte.
inline char ClosingBracket(char open) {
  return open == '(' ? ')' : open == '[' ? ']' : open == '{' ? '}' : open == '<' ? '>' : 0;
}

// The length of "[", any number of "=" up to 16, and "[" at `at`, with the closing "]", as many
// "=" and "]" in `close`; 0 when there is none (Lua's and CMake's long brackets).
std::size_t LongBracket(const char* at, std::string& close);

// The length of a character constant at `at`: 'x' (one character, of up to 4 bytes) or '\...'
// closing within a few bytes on its line; 0 for a lone "'" (Rust's lifetimes, Haskell's primes).
std::size_t ShortChar(const char* at);

// Whether the bytes at `at` begin with `text`.
inline bool StartsWith(const char* at, std::string_view text) {
  // Byte by byte, inlined: the texts are a few bytes, and most tries fail at the first.
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (at[i] != text[i]) return false;
  }
  return true;
}

}  // namespace tallisk::lexing

#pragma once

#include <cstddef>
#include <random>
#include <string>

namespace tallisk::testing {

// Random bytes drawn from those the rules care about, with long runs and long lines mixed in.
inline std::string RandomContent(std::mt19937& random) {
  static const std::string kAlphabet = "\n\n\n\r\r\x1a\x00  \t/*{cClLaAsSxX\x01";
  std::string data;
  const std::size_t pieces = random() % 40;
  for (std::size_t p = 0; p < pieces; ++p) {
    const unsigned kind = random() % 10;
    const char c = kAlphabet[random() % kAlphabet.size()];
    if (kind == 0) {
      data.append(random() % 3000, c);  // a long run of one byte
    } else if (kind == 1) {
      for (std::size_t i = random() % 2000; i > 0; --i) data.push_back('a' + random() % 26);
    } else {
      for (std::size_t i = random() % 20; i > 0; --i) {
        data.push_back(kAlphabet[random() % kAlphabet.size()]);
      }
    }
  }
  return data;
}

// Lines as dense as source gets, which the counter judges word by word: a comment opener or a
// marker at or near every line start, candidates of the search texts that miss by a byte, lone
// CRs inside lines and as their only ends, and now and then a Ctrl-Z.
inline std::string DenseContent(std::mt19937& random) {
  static const std::string kStarts[] = {"", " ", "\t", "  ", "\r", " \r", std::string(1, '\0')};
  static const std::string kPieces[] = {"//",     "/*",   "{",         "/",     "/\r/", "/\r*",
                                        "*/",     "}",    "class",     "CLASS", "clas", "cls",
                                        "cXXXs",  "lass", "cl\ras",    "c",     "cc",   " ",
                                        "x = 1;", "\r",   "{ cc x; };"};
  static const std::string kEnds[] = {"\n", "\n", "\n", "\r\n", "\r\n", "\r", "\r\r\n", "\x1a\n"};
  std::string data;
  for (std::size_t line = random() % 400; line > 0; --line) {
    data += kStarts[random() % std::size(kStarts)];
    for (std::size_t i = random() % 5; i > 0; --i) data += kPieces[random() % std::size(kPieces)];
    data += kEnds[random() % std::size(kEnds)];
  }
  if (random() % 4 == 0) data.resize(random() % (data.size() + 1));  // no final line end
  return data;
}

}  // namespace tallisk::testing

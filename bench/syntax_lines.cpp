// Prints how the syntax judge reads each line of the files named on standard input, one path a
// line: "path<TAB>language<TAB>letters", a letter per line as SyntaxCounter::LogLines writes
// them. bench/syntax-vs-cloc compares them with cloc's counts.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "core/scan/line_masks.h"
#include "core/syntax/language.h"
#include "core/syntax/syntax_counter.h"

int main(int argc, char** argv) {
  using namespace tallisk;
  // Optionally one language for every file: syntax_lines LANGUAGE.
  const Language* forced = nullptr;
  if (argc > 1) {
    for (const Language& language : Languages()) {
      if (language.name == argv[1] && !forced) forced = &language;
    }
    if (!forced) {
      std::cerr << "unknown language: " << argv[1] << '\n';
      return 2;
    }
  }
  constexpr std::size_t kBlock = 128 * 1024;
  std::vector<char> buffer(kBlock + LineMaskPadding(0));
  std::string path, log;
  while (std::getline(std::cin, path)) {
    // A language of several entries (Pascal's) keeps the one the file's name chooses.
    const Language* own = LanguageOfFile(path);
    const Language* language = forced && !(own && own->name == forced->name) ? forced : own;
    std::ifstream in(path, std::ios::binary);
    if (!language || !in) {
      std::cout << path << "\t\t\n";
      continue;
    }
    LineKinds kinds;
    SyntaxCounter counter(*language, kinds);
    log.clear();
    counter.LogLines(&log);
    while (in) {
      in.read(buffer.data(), kBlock);
      const auto got = static_cast<std::size_t>(in.gcount());
      if (got == 0) break;
      std::fill(buffer.begin() + static_cast<std::ptrdiff_t>(got), buffer.end(), '\0');
      counter.Feed(buffer.data(), got);
    }
    counter.Finish();
    std::cout << path << '\t' << language->name << '\t' << log << '\n';
  }
  return 0;
}

/*
 * Gives each line of a text one letter, by one of two routes. Without a language, a single pass
 * looks only for bytes above 32. With one, the text goes block by block through a SyntaxCounter,
 * whose logged letters are folded to three kinds once it has finished, then fitted to git's line
 * count.
 */
#include "core/syntax/line_kind_list.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/scan/line_masks.h"
#include "core/syntax/syntax_counter.h"

namespace tallisk {
namespace {

std::size_t GitLineCount(std::string_view text) {
  const auto ends = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
  // An unfinished last line counts too: "a\nb" gives 1 + 1 = 2, "a\n" gives 1, empty text 0.
  return ends + (!text.empty() && text.back() != '\n' ? 1 : 0);
}

std::string PlainKinds(std::string_view text) {
  std::string kinds;
  bool blank = true;
  for (const char c : text) {
    if (c == '\n') {
      kinds.push_back(blank ? 'b' : 'c');
      blank = true;
    } else if (static_cast<unsigned char>(c) > 32) {
      blank = false;
    }
  }
  if (!text.empty() && text.back() != '\n') kinds.push_back(blank ? 'b' : 'c');
  return kinds;
}

// The judge's letters folded to the three kinds, whatever state a line ends in.
char KindOf(char logged) {
  switch (logged) {
    case 'm':
    case 'M':
    case '2':
      return 'm';
    case 'b':
    case 'B':
    case '3':
      return 'b';
    default:
      return 'c';
  }
}

}  // namespace

std::string LineKindList(std::string_view text, const Language* language) {
  if (!language) return PlainKinds(text);
  std::string log;
  LineKinds kinds;
  SyntaxCounter judge(*language, kinds);
  judge.LogLines(&log);
  constexpr std::size_t kBlock = 64 * 1024;
  std::vector<char> buffer(kBlock + LineMaskPadding(0), '\0');
  for (std::size_t at = 0; at < text.size(); at += kBlock) {
    const std::size_t size = std::min(kBlock, text.size() - at);
    std::memcpy(buffer.data(), text.data() + at, size);
    // Rules may look past the block's end, so the padding, and whatever a longer block before left
    // after a short last one, must read as zeros.
    std::fill(buffer.begin() + static_cast<std::ptrdiff_t>(size), buffer.end(), '\0');
    judge.Feed(buffer.data(), size);
  }
  judge.Finish();
  std::transform(log.begin(), log.end(), log.begin(), KindOf);
  // The judge's lines are git's up to a Ctrl-Z that ends the file; git reads on.
  log.resize(GitLineCount(text), 'c');
  return log;
}

}  // namespace tallisk

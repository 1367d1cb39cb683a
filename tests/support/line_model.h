#pragma once

// A plain byte-by-byte model of the line rules and of how a line is judged, written for
// clarity rather than speed: the engine's block-wise counter is checked against it.

#include <string>
#include <string_view>
#include <vector>

#include "core/lines/comment_rules.h"
#include "core/model/count_options.h"
#include "core/model/count_stats.h"

namespace tallisk::testing {

inline char Lower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
}

// The lines of `data` as the rules cut them, one byte at a time.
inline std::vector<std::string> ModelLines(const std::string& data) {
  std::vector<std::string> lines;
  std::string line;
  bool atStart = true;
  for (std::size_t i = 0; i < data.size(); ++i) {
    const char b = data[i];
    if (atStart && b == 26) return lines;
    atStart = false;
    if (b == '\n' || (b == '\r' && i + 1 < data.size() && data[i + 1] == '\n')) {
      if (b == '\r') ++i;
      lines.push_back(line);
      line.clear();
      atStart = true;
    } else if (b == 26) {
      lines.push_back(line);
      line.clear();
      while (i < data.size() && data[i] != '\n') ++i;
      atStart = true;
    } else if (b != '\r') {
      line.push_back(b);
    }
  }
  if (!atStart) lines.push_back(line);
  return lines;
}

// `options` with `search` as the text whose lines count as hits.
inline CountOptions WithSearch(CountOptions options, const std::string& search) {
  options.search = search;
  return options;
}

// 1-based position of the first CommentMarker() in the stripped `line`, 0 when it is absent or
// no kind is ticked: a line where it is found is a comment line.
inline std::size_t CommentPos(std::string_view line, const CountOptions& options) noexcept {
  const std::string_view marker = CommentMarker(options);
  if (marker.empty()) return 0;
  const std::size_t at = line.find(marker);
  return at == std::string_view::npos ? 0 : at + 1;
}

// What counting `data` with `search` and `o` adds up to, line by line.
inline TCountStats ModelCount(const std::string& data, const std::string& search,
                              const CountOptions& o) {
  const bool block = o.commentKinds[kBlockComment], line = o.commentKinds[kLineComment],
             brace = o.commentKinds[kBraceComment];
  std::string needle;
  for (char c : search) needle.push_back(Lower(c));
  TCountStats stats;
  for (const std::string& raw : ModelLines(data)) {
    std::size_t from = 0;
    while (from < raw.size() && static_cast<unsigned char>(raw[from]) <= 32) ++from;
    const std::string text = raw.substr(from);
    if (text.empty()) ++stats.Blanks;
    if (text.empty() && !o.countBlankLines) continue;
    const std::string prefix = text.substr(0, 2);
    if (!o.countCommentLines &&
        ((line && prefix == "//") || (brace && prefix == "{") || (block && prefix == "/*"))) {
      ++stats.Comments;
      continue;
    }
    std::string lowered;
    for (char c : text) lowered.push_back(Lower(c));
    if (!needle.empty() && lowered.find(needle) != std::string::npos) ++stats.SearchHits;
    ++stats.Lines;
    stats.Chars += static_cast<std::int64_t>(text.size());
    if (CommentPos(text, o) > 0) ++stats.Comments;
  }
  return stats;
}

}  // namespace tallisk::testing

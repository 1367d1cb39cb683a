/*
 * Turns the ticked comment kinds into a test of a line's opening bytes and one marker to search
 * lines for.
 */
#include "core/lines/comment_rules.h"

namespace tallisk {

bool IsCommentStart(std::string_view prefix, const CountOptions& options) noexcept {
  const auto& kinds = options.commentKinds;
  // Whole-prefix equality: a longer line such as "{a" gives the prefix "{a", which does not equal
  // "{".
  return (kinds[kLineComment] && prefix == "//") || (kinds[kBraceComment] && prefix == "{") ||
         (kinds[kBlockComment] && prefix == "/*");
}

std::string_view CommentMarker(const CountOptions& options) noexcept {
  const auto& kinds = options.commentKinds;
  if (kinds[kLineComment]) return "//";
  if (kinds[kBlockComment]) return "/*";
  if (kinds[kBraceComment]) return "{";
  // The empty marker gives LineCounter a markerSize of 0, which turns its marker checks off.
  return {};
}

}  // namespace tallisk

#include "core/lines/comment_rules.h"

namespace tallisk {

bool IsCommentStart(std::string_view prefix, const CountOptions& options) noexcept {
  const auto& kinds = options.commentKinds;
  return (kinds[kLineComment] && prefix == "//") || (kinds[kBraceComment] && prefix == "{") ||
         (kinds[kBlockComment] && prefix == "/*");
}

std::string_view CommentMarker(const CountOptions& options) noexcept {
  const auto& kinds = options.commentKinds;
  if (kinds[kLineComment]) return "//";
  if (kinds[kBlockComment]) return "/*";
  if (kinds[kBraceComment]) return "{";
  return {};
}

std::size_t CommentPos(std::string_view line, const CountOptions& options) noexcept {
  const std::string_view marker = CommentMarker(options);
  if (marker.empty()) return 0;
  const std::size_t at = line.find(marker);
  return at == std::string_view::npos ? 0 : at + 1;
}

}  // namespace tallisk

#include "count_file.h"

#include <cstring>
#include <string_view>

#include "comment_rules.h"
#include "line_reader.h"

namespace tallisk {
namespace {

char Lower(char c) noexcept {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

// Whether `first` directly followed by `second` occurs; memchr is far quicker than memmem on
// the short haystacks that source lines are.
bool ContainsPair(const char* data, std::size_t size, char first, char second) noexcept {
  const char* const end = data + size;
  while (size > 1) {
    const char* hit = static_cast<const char*>(std::memchr(data, first, size - 1));
    if (!hit) return false;
    if (hit[1] == second) return true;
    data = hit + 1;
    size = static_cast<std::size_t>(end - data);
  }
  return false;
}

std::string LowerAscii(std::string_view text) {
  std::string lowered(text);
  for (char& c : lowered) c = Lower(c);
  return lowered;
}

// Judges each line as it streams past: only what the rules need of a line is kept (its
// stripped length, first two bytes, whether the marker and the search text occur), never
// the line itself.
class LineCounter {
 public:
  LineCounter(const std::string& searchText, const CountOptions& options, TCountStats& stats)
      : options_(options),
        stats_(stats),
        marker_(CommentMarker(options)),
        search_(LowerAscii(searchText)) {}

  void Bytes(const char* data, std::size_t size) {
    if (stripping_) {
      while (size > 0 && static_cast<unsigned char>(*data) <= 32) {
        ++data;
        --size;
      }
      if (size == 0) return;
      stripping_ = false;
    }
    while (prefixSize_ < 2 && prefixSize_ < length_ + size) {
      prefix_[prefixSize_] = data[prefixSize_ - length_];
      ++prefixSize_;
    }
    length_ += size;
    if (!markerFound_) FindMarker(data, size);
    if (!searchFound_ && !search_.empty()) FindSearchText(data, size);
  }

  void End() {
    if (length_ > 0 || options_.countBlankLines) CountLine();
    stripping_ = true;
    length_ = 0;
    prefixSize_ = 0;
    lastByte_ = 0;
    markerFound_ = false;
    searchFound_ = false;
    carry_.clear();
  }

 private:
  void CountLine() {
    if (!options_.countCommentLines &&
        IsCommentStart(std::string_view(prefix_, prefixSize_), options_)) {
      ++stats_.Comments;
      return;
    }
    if (searchFound_) ++stats_.SearchHits;
    ++stats_.Lines;
    stats_.Chars += static_cast<std::int64_t>(length_);
    if (markerFound_) ++stats_.Comments;
  }

  void FindMarker(const char* data, std::size_t size) {
    if (marker_.empty()) return;
    if (marker_.size() == 2 && lastByte_ == marker_[0] && data[0] == marker_[1]) {
      markerFound_ = true;
    } else if (marker_.size() == 1) {
      markerFound_ = std::memchr(data, marker_[0], size) != nullptr;
    } else {
      markerFound_ = ContainsPair(data, size, marker_[0], marker_[1]);
    }
    lastByte_ = data[size - 1];
  }

  // Searches the lowered bytes together with the end of the previous piece, so that a hit
  // split between two pieces of a line is found too.
  void FindSearchText(const char* data, std::size_t size) {
    window_.assign(carry_);
    window_.reserve(carry_.size() + size);
    for (std::size_t i = 0; i < size; ++i) window_.push_back(Lower(data[i]));
    if (window_.find(search_) != std::string::npos) {
      searchFound_ = true;
      return;
    }
    const std::size_t keep = std::min(window_.size(), search_.size() - 1);
    carry_.assign(window_, window_.size() - keep, keep);
  }

  const CountOptions& options_;
  TCountStats& stats_;
  const std::string_view marker_;
  const std::string search_;

  bool stripping_ = true;
  std::size_t length_ = 0;
  char prefix_[2] = {};
  std::size_t prefixSize_ = 0;
  char lastByte_ = 0;
  bool markerFound_ = false;
  bool searchFound_ = false;
  std::string carry_;
  std::string window_;
};

}  // namespace

std::int64_t CountFile(FileSystem& fs, const std::string& path, const std::string& searchText,
                       const CountOptions& options, TCountStats& stats) {
  stats = TCountStats{};
  const std::unique_ptr<InputFile> file = fs.OpenRead(path);
  if (!file) return 0;
  LineCounter counter(searchText, options, stats);
  ReadLines(*file, counter);
  return stats.Lines;
}

}  // namespace tallisk

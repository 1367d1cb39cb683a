#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tallisk {

// Texts kept one after another in one buffer: a run's hundred thousand log entries and cells
// cost no allocation each, and clearing them for the next run frees nothing.
class PackedTexts {
 public:
  std::size_t size() const { return ends_.size(); }
  bool empty() const { return ends_.empty(); }

  std::string_view operator[](std::size_t i) const {
    const std::size_t begin = i == 0 ? 0 : ends_[i - 1];
    return std::string_view(bytes_).substr(begin, ends_[i] - begin);
  }

  void push_back(std::string_view text) {
    bytes_.append(text);
    ends_.push_back(bytes_.size());
  }

  // Keeps the room for the next texts.
  void clear() {
    bytes_.clear();
    ends_.clear();
  }

  std::vector<std::string> ToVector() const {
    std::vector<std::string> texts;
    texts.reserve(size());
    for (std::size_t i = 0; i < size(); ++i) texts.emplace_back((*this)[i]);
    return texts;
  }

 private:
  std::string bytes_;
  std::vector<std::size_t> ends_;  // where each text ends in bytes_
};

}  // namespace tallisk

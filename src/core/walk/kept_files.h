#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace tallisk {

// The files of a listed folder that later types may admit, as the first walk keeps them for
// those types' turns: each name packed after the one before, with a NUL and the number of the
// first type that admits it, so that a later type needs to match no earlier type's mask again.
class KeptFiles {
 public:
  // Keeps `name`, which the types from `firstType` on may admit.
  void Add(std::string_view name, std::uint32_t firstType) {
    last_ = packed_.size();
    packed_.append(name).push_back('\0');
    char bytes[sizeof firstType];
    std::memcpy(bytes, &firstType, sizeof firstType);
    packed_.append(bytes, sizeof bytes);
  }

  bool empty() const noexcept { return packed_.empty(); }

  // The name kept last; empty when none is.
  std::string_view Last() const noexcept {
    if (packed_.empty()) return {};
    return std::string_view(packed_.data() + last_);  // up to its NUL
  }

  // Calls visit(name, firstType) for each file, in the order they were kept.
  template <class Visit>
  void ForEach(Visit visit) const {
    for (std::size_t at = 0; at < packed_.size();) {
      const std::size_t end = packed_.find('\0', at);
      std::uint32_t firstType = 0;
      std::memcpy(&firstType, packed_.data() + end + 1, sizeof firstType);
      visit(std::string_view(packed_).substr(at, end - at), firstType);
      at = end + 1 + sizeof firstType;
    }
  }

 private:
  std::string packed_;
  std::size_t last_ = 0;  // where the name kept last begins
};

}  // namespace tallisk

#pragma once

#include <array>
#include <string>

namespace tallisk {

// The name of an object in the store: its SHA-1.
struct GitObjectId {
  std::array<unsigned char, 20> bytes{};
  friend bool operator==(const GitObjectId&, const GitObjectId&) = default;
  // The id as 40 hexadecimal digits.
  std::string Hex() const;
};

}  // namespace tallisk

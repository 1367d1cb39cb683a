#include "git_delta.h"

#include <algorithm>
#include <cstdint>

namespace tallisk {
namespace {

// A size as deltas write it: seven bits a byte, lowest first.
std::optional<std::uint64_t> ReadSize(std::string_view bytes, std::size_t& at) {
  std::uint64_t size = 0;
  for (int shift = 0; shift < 64; shift += 7) {
    if (at >= bytes.size()) return std::nullopt;
    const auto byte = static_cast<unsigned char>(bytes[at++]);
    size |= static_cast<std::uint64_t>(byte & 0x7f) << shift;
    if (!(byte & 0x80)) return size;
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> ApplyGitDelta(std::string_view base, std::string_view delta) {
  std::size_t at = 0;
  const std::optional<std::uint64_t> baseSize = ReadSize(delta, at);
  const std::optional<std::uint64_t> size = ReadSize(delta, at);
  if (!baseSize || !size || *baseSize != base.size()) return std::nullopt;
  // Every instruction of at most eight bytes writes at most 2^24 bytes; a size beyond that
  // is no delta of these bytes, and is not reserved.
  if (*size / 8 > (delta.size() - at + 1) * (std::uint64_t{1} << 24)) return std::nullopt;
  std::string result;
  result.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(*size, std::uint64_t{1} << 26)));
  while (at < delta.size()) {
    const auto op = static_cast<unsigned char>(delta[at++]);
    if (op & 0x80) {
      // Copy from the base: the bits name which bytes of offset and length follow.
      std::uint64_t offset = 0;
      std::uint64_t length = 0;
      for (int i = 0; i < 7; ++i) {
        if (!(op & (1 << i))) continue;
        if (at >= delta.size()) return std::nullopt;
        const auto byte = static_cast<unsigned char>(delta[at++]);
        if (i < 4) {
          offset |= static_cast<std::uint64_t>(byte) << (8 * i);
        } else {
          length |= static_cast<std::uint64_t>(byte) << (8 * (i - 4));
        }
      }
      if (length == 0) length = 0x10000;
      if (offset > base.size() || length > base.size() - offset || length > *size - result.size()) {
        return std::nullopt;
      }
      result.append(base.substr(offset, length));
    } else if (op != 0) {
      // Insert the next `op` bytes.
      if (op > delta.size() - at || op > *size - result.size()) return std::nullopt;
      result.append(delta.substr(at, op));
      at += op;
    } else {
      return std::nullopt;  // reserved
    }
  }
  if (result.size() != *size) return std::nullopt;
  return result;
}

}  // namespace tallisk

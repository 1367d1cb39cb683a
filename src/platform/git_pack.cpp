#include "git_pack.h"

#include <libdeflate.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "git_delta.h"

namespace tallisk {
namespace {

constexpr int kOffsetDelta = 6;
constexpr int kReferenceDelta = 7;
constexpr std::size_t kIdSize = 20;
constexpr std::size_t kFanout = 8 + 256 * 4;  // header and fan-out table of an index
// Longer chains are left to libgit2, which refuses them as malformed.
constexpr std::size_t kMostDeltas = 10000;
// Objects beyond this are left to libgit2 (and a corrupt size never allocated).
constexpr std::uint64_t kLargest = std::uint64_t{1} << 31;

std::uint32_t Big32(const unsigned char* at) {
  return (std::uint32_t{at[0]} << 24) | (std::uint32_t{at[1]} << 16) | (std::uint32_t{at[2]} << 8) |
         std::uint32_t{at[3]};
}

}  // namespace

std::optional<GitBaseCache::Object> GitBaseCache::Find(const void* pack, std::uint64_t offset) {
  const std::lock_guard lock(mutex_);
  const auto it = kept_.find({pack, offset});
  if (it == kept_.end()) return std::nullopt;
  order_.splice(order_.begin(), order_, it->second);
  return it->second->second;
}

void GitBaseCache::Keep(const void* pack, std::uint64_t offset, Object object) {
  const Key key{pack, offset};
  const std::lock_guard lock(mutex_);
  if (kept_.contains(key) || object.bytes->size() > budget_) return;
  held_ += object.bytes->size();
  order_.emplace_front(key, std::move(object));
  kept_.emplace(key, order_.begin());
  while (held_ > budget_) {
    held_ -= order_.back().second.bytes->size();
    kept_.erase(order_.back().first);
    order_.pop_back();
  }
}

GitInflater::GitInflater() : inflater_(libdeflate_alloc_decompressor()) {
  if (!inflater_) throw std::bad_alloc();
}

GitInflater::~GitInflater() {
  libdeflate_free_decompressor(inflater_);
}

bool GitInflater::Inflate(std::span<const unsigned char> in, std::span<char> out) {
  std::size_t used = 0;
  std::size_t got = 0;
  return libdeflate_zlib_decompress_ex(inflater_, in.data(), in.size(), out.data(), out.size(),
                                       &used, &got) == LIBDEFLATE_SUCCESS &&
         got == out.size();
}

// An entry's header: its type, the size it inflates to, where its deflated bytes start, and
// for a delta where its base is (an offset in this pack, or an id).
struct GitPack::Entry {
  int type = 0;
  std::uint64_t size = 0;
  std::size_t data = 0;
  std::uint64_t base = 0;
};

std::optional<GitPack> GitPack::Over(std::span<const unsigned char> index,
                                     std::span<const unsigned char> pack) {
  static constexpr unsigned char kIndexMagic[] = {0xff, 't', 'O', 'c', 0, 0, 0, 2};
  if (index.size() < kFanout + 2 * kIdSize ||
      std::memcmp(index.data(), kIndexMagic, sizeof kIndexMagic) != 0) {
    return std::nullopt;
  }
  std::uint32_t previous = 0;
  for (std::size_t i = 0; i < 256; ++i) {
    const std::uint32_t upTo = Big32(index.data() + 8 + 4 * i);
    if (upTo < previous) return std::nullopt;
    previous = upTo;
  }
  const std::uint64_t count = previous;
  // Ids, checksums and offsets of 20, 4 and 4 bytes an object, then large offsets of 8 bytes
  // and two checksums.
  const std::uint64_t fixed = kFanout + count * (kIdSize + 8) + 2 * kIdSize;
  if (index.size() < fixed || (index.size() - fixed) % 8 != 0) return std::nullopt;
  if (pack.size() < 12 + kIdSize || std::memcmp(pack.data(), "PACK", 4) != 0) return std::nullopt;
  const std::uint32_t version = Big32(pack.data() + 4);
  if ((version != 2 && version != 3) || Big32(pack.data() + 8) != count) return std::nullopt;
  GitPack opened;
  opened.index_ = index;
  opened.pack_ = pack;
  opened.count_ = static_cast<std::size_t>(count);
  return opened;
}

GitObjectId GitPack::IdAt(std::size_t i) const {
  GitObjectId id;
  std::memcpy(id.bytes.data(), index_.data() + kFanout + i * kIdSize, kIdSize);
  return id;
}

std::optional<std::uint64_t> GitPack::Find(const GitObjectId& id) const {
  const unsigned char first = id.bytes[0];
  std::size_t low = first == 0 ? 0 : Big32(index_.data() + 8 + 4 * (first - 1));
  std::size_t high = Big32(index_.data() + 8 + 4 * first);
  const unsigned char* ids = index_.data() + kFanout;
  while (low < high) {
    const std::size_t middle = low + (high - low) / 2;
    const int order = std::memcmp(ids + middle * kIdSize, id.bytes.data(), kIdSize);
    if (order == 0) {
      const unsigned char* offsets = ids + count_ * (kIdSize + 4);
      const std::uint32_t small = Big32(offsets + 4 * middle);
      if (!(small & 0x80000000U)) return small;
      // The top bit set: the rest counts into the table of large offsets.
      const unsigned char* large = offsets + 4 * count_;
      const std::size_t at = small & 0x7fffffffU;
      if ((at + 1) * 8 > index_.size() - 2 * kIdSize - (large - index_.data())) {
        return std::nullopt;
      }
      return (std::uint64_t{Big32(large + 8 * at)} << 32) | Big32(large + 8 * at + 4);
    }
    if (order < 0) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  return std::nullopt;
}

std::optional<GitPack::Entry> GitPack::EntryAt(std::uint64_t offset) const {
  const std::size_t end = pack_.size() - kIdSize;  // the pack's checksum follows the entries
  if (offset < 12 || offset >= end) return std::nullopt;
  std::size_t at = static_cast<std::size_t>(offset);
  unsigned char byte = pack_[at++];
  Entry entry;
  entry.type = (byte >> 4) & 7;
  entry.size = byte & 15;
  for (int shift = 4; byte & 0x80; shift += 7) {
    if (at >= end || shift > 57) return std::nullopt;
    byte = pack_[at++];
    entry.size |= static_cast<std::uint64_t>(byte & 0x7f) << shift;
  }
  if (entry.type == kOffsetDelta) {
    // How far back the base starts: big-endian sevens, each continuation adding one.
    if (at >= end) return std::nullopt;
    byte = pack_[at++];
    std::uint64_t back = byte & 0x7f;
    while (byte & 0x80) {
      if (at >= end || back >= (std::uint64_t{1} << 56)) return std::nullopt;
      byte = pack_[at++];
      back = ((back + 1) << 7) | (byte & 0x7f);
    }
    if (back == 0 || back > offset) return std::nullopt;
    entry.base = offset - back;
  } else if (entry.type == kReferenceDelta) {
    if (end - at < kIdSize) return std::nullopt;
    GitObjectId base;
    std::memcpy(base.bytes.data(), pack_.data() + at, kIdSize);
    at += kIdSize;
    const std::optional<std::uint64_t> found = Find(base);
    if (!found) return std::nullopt;  // a thin pack's base lies elsewhere
    entry.base = *found;
  } else if (entry.type < 1 || entry.type > 4) {
    return std::nullopt;
  }
  if (entry.size > kLargest) return std::nullopt;
  entry.data = at;
  return entry;
}

std::optional<std::string> GitPack::Inflate(const Entry& entry, GitInflater& inflater) const {
  const std::size_t available = pack_.size() - kIdSize - entry.data;
  // Deflate shrinks no stream beyond about 1 to 1032; a larger size is corrupt.
  if (entry.size / 1032 > available) return std::nullopt;
  std::string bytes(static_cast<std::size_t>(entry.size), '\0');
  if (!inflater.Inflate(pack_.subspan(entry.data, available), bytes)) return std::nullopt;
  return bytes;
}

std::optional<GitPack::Object> GitPack::ReadAt(std::uint64_t offset, GitBaseCache& bases,
                                               GitInflater& inflater) const {
  if (std::optional<GitBaseCache::Object> kept = bases.Find(this, offset)) {
    return Object{kept->type, *kept->bytes};
  }
  // Down the chain of deltas to an object kept or stored whole, then up again, keeping
  // every base on the way for the objects that share it.
  std::vector<std::pair<std::uint64_t, Entry>> deltas;
  GitBaseCache::Object base;
  for (std::uint64_t at = offset;;) {
    const std::optional<Entry> entry = EntryAt(at);
    if (!entry) return std::nullopt;
    if (entry->type != kOffsetDelta && entry->type != kReferenceDelta) {
      std::optional<std::string> bytes = Inflate(*entry, inflater);
      if (!bytes) return std::nullopt;
      if (deltas.empty()) return Object{entry->type, std::move(*bytes)};
      base = {entry->type, std::make_shared<const std::string>(std::move(*bytes))};
      bases.Keep(this, at, base);
      break;
    }
    if (deltas.size() == kMostDeltas) return std::nullopt;
    deltas.emplace_back(at, *entry);
    if (std::optional<GitBaseCache::Object> kept = bases.Find(this, entry->base)) {
      base = std::move(*kept);
      break;
    }
    at = entry->base;
  }
  for (std::size_t i = deltas.size(); i-- > 0;) {
    const std::optional<std::string> delta = Inflate(deltas[i].second, inflater);
    if (!delta) return std::nullopt;
    std::optional<std::string> made = ApplyGitDelta(*base.bytes, *delta);
    if (!made) return std::nullopt;
    if (i == 0) return Object{base.type, std::move(*made)};
    base.bytes = std::make_shared<const std::string>(std::move(*made));
    bases.Keep(this, deltas[i].first, base);
  }
  return std::nullopt;  // not reached: the chain ends in the object asked for
}

}  // namespace tallisk

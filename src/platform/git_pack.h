#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>

#include "git_object_id.h"

struct libdeflate_decompressor;

namespace tallisk {

// The objects lately used as delta bases, most recent first, up to a budget of bytes: shared
// by the threads that read a store, as objects of one revision share their bases.
class GitBaseCache {
 public:
  // A cache that keeps at most `budget` bytes (git's own delta base cache keeps 96 MiB).
  explicit GitBaseCache(std::size_t budget = std::size_t{96} << 20) : budget_(budget) {}

  // One object as kept: its type (git's numbers) and bytes.
  struct Object {
    int type = 0;
    std::shared_ptr<const std::string> bytes;
  };
  // The object kept for `offset` in the pack `pack`, or none.
  std::optional<Object> Find(const void* pack, std::uint64_t offset);
  // Keeps `object` for `offset` in `pack`, dropping the least recently used beyond the budget.
  void Keep(const void* pack, std::uint64_t offset, Object object);

 private:
  struct Key {
    const void* pack;
    std::uint64_t offset;
    friend bool operator==(const Key&, const Key&) = default;
  };
  struct KeyHash {
    std::size_t operator()(const Key& key) const noexcept {
      return std::hash<const void*>()(key.pack) ^ (key.offset * 0x9e3779b97f4a7c15ULL);
    }
  };
  using Order = std::list<std::pair<Key, Object>>;
  std::mutex mutex_;
  std::size_t budget_;
  std::size_t held_ = 0;
  Order order_;
  std::unordered_map<Key, Order::iterator, KeyHash> kept_;
};

// A zlib inflater for one thread at a time.
class GitInflater {
 public:
  GitInflater();
  ~GitInflater();
  GitInflater(const GitInflater&) = delete;
  GitInflater& operator=(const GitInflater&) = delete;
  // Inflates the zlib stream at the start of `in` into exactly `out`; false when the stream
  // is corrupt or gives another size.
  bool Inflate(std::span<const unsigned char> in, std::span<char> out);

 private:
  libdeflate_decompressor* inflater_;
};

// One pack of a git object store over the bytes of its index (version 2) and of the pack
// (version 2 or 3), which must outlive it. It reads what it can and says so: a read it cannot
// finish here (a malformed entry, a delta against an object of another pack, an object too
// large) gives none, for the caller to ask libgit2 instead. It never reads outside the bytes.
class GitPack {
 public:
  // The pack over `index` and `pack`; none when either is not what it claims (magic, version,
  // sizes, object counts).
  static std::optional<GitPack> Over(std::span<const unsigned char> index,
                                     std::span<const unsigned char> pack);

  // The number of objects the index lists.
  std::size_t Count() const noexcept { return count_; }
  // The id of the `i`-th object of the index (in the order of ids), `i` below Count().
  GitObjectId IdAt(std::size_t i) const;
  // Where the object `id` starts in the pack, or none when the index does not list it.
  std::optional<std::uint64_t> Find(const GitObjectId& id) const;

  // One object as read: its type (git's numbers: 1 commit, 2 tree, 3 blob, 4 tag) and bytes.
  struct Object {
    int type = 0;
    std::string bytes;
  };
  // The object at `offset`, inflated with `inflater`, its delta bases kept in and taken from
  // `bases`; none when it cannot be read here.
  std::optional<Object> ReadAt(std::uint64_t offset, GitBaseCache& bases,
                               GitInflater& inflater) const;

 private:
  struct Entry;
  GitPack() = default;
  std::optional<Entry> EntryAt(std::uint64_t offset) const;
  std::optional<std::string> Inflate(const Entry& entry, GitInflater& inflater) const;

  std::span<const unsigned char> index_;
  std::span<const unsigned char> pack_;
  std::size_t count_ = 0;
};

}  // namespace tallisk

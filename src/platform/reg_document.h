#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "reg_types.h"

namespace tallisk {

// One value of a key: its name as first spelled ("" is the default value), type and bytes.
struct RegValue {
  std::string name;
  RegType type = REG_NONE;
  std::string data;

  friend bool operator==(const RegValue&, const RegValue&) = default;
};

// One key of a store: its path below HKEY_CURRENT_USER as first spelled, and its values in the
// order they were first set. Value names compare ASCII case-insensitively.
class RegKeyData {
 public:
  // An empty key at `path`.
  explicit RegKeyData(std::string path) : path_(std::move(path)) {}

  // The path, "\"-separated, as spelled when the key was added.
  const std::string& path() const { return path_; }

  // The values in the order they were first set.
  const std::vector<RegValue>& values() const { return values_; }

  // The value called `name` in any ASCII case, or null.
  const RegValue* Find(std::string_view name) const;

  // Sets `value`. A value of the same name keeps its place and its spelling and takes the new
  // type and data. True when the key changed.
  bool Put(RegValue value);

  // Equal when the paths are spelled alike and the values are equal and in the same order.
  friend bool operator==(const RegKeyData& a, const RegKeyData& b) {
    return a.path_ == b.path_ && a.values_ == b.values_;
  }

 private:
  std::string path_;
  std::vector<RegValue> values_;
  std::unordered_map<std::string, std::size_t> index_;  // upper-cased name -> place in values_
};

// How the full name of a key below HKEY_CURRENT_USER begins.
inline constexpr std::string_view kRootKeyName = "HKEY_CURRENT_USER\\";

// The registry's limit for a key's full name, in bytes.
inline constexpr std::size_t kMaxKeyNameLength = 255;

// The most keys a store holds. With the name limit it bounds what a small file of deep key
// paths, each adding all its missing parents, makes the store build and write.
inline constexpr std::size_t kMaxKeys = 65536;

// Whether the full name of the key at `path` ("\"-separated, below HKEY_CURRENT_USER) keeps
// within kMaxKeyNameLength.
bool WithinKeyNameLimit(std::string_view path);

// Where a key lives, by its path below HKEY_CURRENT_USER.
enum class RegScope {
  kImplicit,  // HKEY_CURRENT_USER itself and Software: always there, holding nothing
  kStored,    // Software\Drevalk and below: the keys a store keeps
  kOutside,   // anything else: never stored
};

// The scope of `path` ("\"-separated, names in any ASCII case).
RegScope ScopeOf(std::string_view path);

// The keys of one store: Software\Drevalk and below. Paths compare ASCII case-insensitively.
class RegDocument {
 public:
  using Keys = std::map<std::string, RegKeyData, std::less<>>;

  // Adds the key at `path`, which must be of RegScope::kStored, and its missing parents below
  // Software, each spelled as in `path`. True when any key was added.
  bool AddKey(std::string_view path);

  // The number of keys.
  std::size_t size() const { return keys_.size(); }

  // The key at `path` in any ASCII case, or null.
  RegKeyData* FindKey(std::string_view path);
  const RegKeyData* FindKey(std::string_view path) const;

  // The keys, each parent right before its children, siblings sorted by their upper-cased names
  // as regedit lists them.
  Keys::const_iterator begin() const { return keys_.begin(); }
  Keys::const_iterator end() const { return keys_.end(); }

  // Equal when both hold equal keys.
  friend bool operator==(const RegDocument&, const RegDocument&) = default;

 private:
  Keys keys_;  // by FoldPath(path)
};

}  // namespace tallisk

#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/model/count_options.h"

namespace tallisk {

// What a walk asks of each entry's name before and after it knows the entry's kind: whether
// it may be a file or a folder worth taking, and whether an exclude passes it over. Safe to
// ask from several threads at once; each exclude remembers whether it passed over anything.
class EntryRules {
 public:
  // The rules of `options`, for a walk whose base (ending in "/") is `base`.
  EntryRules(const RunOptions& options, std::string base);

  // Whether `name` is long enough, and of a kind RunOptions::admitsName takes, to be a file.
  bool MayBeFile(std::string_view name) const;
  // Whether `name` is a folder the walk may enter, as far as its name tells.
  bool MayBeDirectory(std::string_view name) const;
  // Whether an exclude without "/" matches `name`.
  bool Excluded(std::string_view name) const;
  // Whether an exclude with "/" matches the entry `name` of the folder at `folderPath` (a full
  // path below the base, ending in "/"); `folder` tells whether the entry is one.
  bool PathExcluded(std::string_view folderPath, std::string_view name, bool folder) const;

  // Whether options.excludes[index] has passed over a file or folder so far.
  bool Matched(std::size_t index) const { return matched_[index].load(std::memory_order_relaxed); }

  // The base the rules were made for, ending in "/".
  const std::string& base() const { return base_; }

 private:
  struct Exclude {
    std::string pattern;
    std::size_t index;  // in options.excludes
  };
  void Mark(std::size_t index) const { matched_[index].store(true, std::memory_order_relaxed); }

  const RunOptions& options_;
  std::string base_;
  std::vector<Exclude> nameExcludes_;             // matched against names before anything else
  std::vector<Exclude> pathExcludes_;             // with a "/": matched once the kind is known
  std::unique_ptr<std::atomic<bool>[]> matched_;  // by index in options.excludes
};

}  // namespace tallisk

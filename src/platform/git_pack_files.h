#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "git_object_id.h"
#include "git_pack.h"

namespace tallisk {

// The packs of one object store (its folder pack/), mapped into memory once and read from any
// number of threads, each with an inflater of its own; the delta bases they use are shared. Packs
// that cannot be mapped or are not understood are left out; what they hold is for libgit2 to read.
class GitPackFiles {
 public:
  // The packs in `objects` (an objects folder, ending in "/"), as they are now.
  explicit GitPackFiles(const std::string& objects);
  ~GitPackFiles();
  GitPackFiles(const GitPackFiles&) = delete;
  GitPackFiles& operator=(const GitPackFiles&) = delete;

  // The bytes of the object `id` of type `type` (git's numbers: 2 a tree, 3 a blob) when a
  // pack holds it and it reads there; none otherwise (no pack lists it, it is of another
  // type, or its entry is more than these packs can read).
  std::optional<std::string> Read(const GitObjectId& id, int type, GitInflater& inflater) const;

  // The number of packs mapped.
  std::size_t Count() const noexcept { return packs_.size(); }

 private:
  class Mapping;
  std::vector<std::unique_ptr<Mapping>> mappings_;
  std::vector<GitPack> packs_;
  // Far less than git keeps (96 MiB) served as well: a revision's objects come in about
  // the order of the pack, so bases are used soon after they are made.
  mutable GitBaseCache bases_{std::size_t{16} << 20};
};

}  // namespace tallisk

#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "git_object_id.h"

namespace tallisk {

// One entry of a tree object.
struct GitTreeEntry {
  enum class Kind : std::uint8_t { kFile, kTree, kLink, kSubmodule };
  std::string name;  // raw bytes, as git stores them
  GitObjectId id;
  Kind kind = Kind::kFile;
};

// The entries of the tree object `bytes` in the order stored, each "MODE NAME\0ID" with an
// octal mode, whose type bits give the kind as libgit2 reads them (a mode of no known type is
// a file); none for anything but a plain, well-formed tree, which is left to libgit2.
std::optional<std::vector<GitTreeEntry>> ParseGitTree(std::string_view bytes);

}  // namespace tallisk

#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "platform/io_error.h"
#include "platform/user_folders.h"

namespace tallisk {

// The most of an ignore file or a config file that is read: git's own limit for attribute
// files is the guide; a bigger one is passed over and named.
inline constexpr std::size_t kIgnoreFileLimit = std::size_t{100} << 20;
// The most of an index that is read: many times the index of the largest work trees there are.
inline constexpr std::size_t kIndexLimit = std::size_t{256} << 20;

// The text of the file at `path`, at most `limit` bytes; empty when there is no such file.
// A file that exists but cannot be read, or is bigger than `limit`, is named in `problems`
// and read as empty.
std::string ReadGitFile(FileSystem& fs, const std::string& path, std::size_t limit,
                        std::vector<IoError>& problems);

// The same for a file of the folder `dir`, whose path is `path`.
std::string ReadGitFile(Directory& dir, const std::string& name, const std::string& path,
                        std::size_t limit, std::vector<IoError>& problems);

// Where a work tree keeps what git knows of it.
struct GitPlaces {
  std::string top;        // the work tree's top, ending in "/"; "" outside any work tree
  std::string gitDir;     // its git folder, ending in "/" (the index is here); "" for none
  std::string commonDir;  // the folder of its config and info/exclude: gitDir, or the main
                          // repository's git folder for a linked worktree
};

// Finds the work tree that holds the folder `absolute` (ending in "/"): the nearest folder at
// or above it with a ".git", which is git's folder or a file "gitdir: PATH" naming it (a
// linked worktree, a submodule).
GitPlaces FindWorkTree(FileSystem& fs, const std::string& absolute, std::vector<IoError>& problems);

// The value that git's config gives `section.key` (both in lower case) for the repository whose
// config is `repositoryConfig` ("" for none), read as git reads its files: the system's, the
// user's (or $GIT_CONFIG_GLOBAL), the repository's, each with the files its [include] sections
// name; "" when none sets it.
std::string GitConfigValue(FileSystem& fs, const UserFolders& user,
                           const std::string& repositoryConfig, const std::string& section,
                           const std::string& key, std::vector<IoError>& problems);

}  // namespace tallisk

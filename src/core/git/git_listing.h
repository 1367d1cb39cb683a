#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/io_error.h"

namespace tallisk {

// What git itself lists in a folder of a work tree, as `git ls-files --cached --others
// --exclude-standard` lists it there: the files it tracks or would add, relative to the folder.
// A repository inside it (a submodule or a nested one) is listed by its folder alone.
class GitListing {
 public:
  // The listing of `nulSeparated`, git's `-z` output.
  explicit GitListing(std::string_view nulSeparated);

  // Whether the file at `path` (relative to the folder) is listed.
  bool ListsFile(std::string_view path) const;
  // Whether the folder at `path` (no "/" at its end) holds a listed file, or is a repository.
  bool ListsFolder(std::string_view path) const;
  // Whether the folder at `path` (no "/" at its end) is a repository of its own, listed by its
  // own index and rules.
  bool IsRepository(std::string_view path) const;

 private:
  std::vector<std::string> paths_;  // sorted; a repository's folder ends in "/"
};

// Where git is asked from, for tests: "git" on PATH unless set; "" asks no git at all.
void SetGitProgram(std::string program);

// Asks git for the listing of `folder` (a path ending in "/"). nullopt where no git is installed
// (nor set): the caller then reads git's files itself. A git that fails, or warns, leaves its
// messages in `problems`, without a path (a failure with no listing).
std::optional<GitListing> AskGit(const std::string& folder, std::vector<IoError>& problems,
                                 bool& failed);

}  // namespace tallisk

#include "core/git/git_listing.h"

#include <algorithm>
#include <cerrno>

#include "platform/program_output.h"

namespace tallisk {
namespace {

std::string& GitProgram() {
  static std::string program = "git";
  return program;
}

// The most a listing may take: far more than the largest work trees hold.
constexpr std::size_t kListingLimit = std::size_t{1} << 30;

}  // namespace

GitListing::GitListing(std::string_view nulSeparated) {
  while (!nulSeparated.empty()) {
    const std::size_t end = nulSeparated.find('\0');
    const std::string_view path = nulSeparated.substr(0, end);
    nulSeparated =
        end == std::string_view::npos ? std::string_view() : nulSeparated.substr(end + 1);
    if (!path.empty()) paths_.emplace_back(path);
  }
  std::sort(paths_.begin(), paths_.end());
  paths_.erase(std::unique(paths_.begin(), paths_.end()), paths_.end());
}

bool GitListing::ListsFile(std::string_view path) const {
  return std::binary_search(paths_.begin(), paths_.end(), path);
}

bool GitListing::ListsFolder(std::string_view path) const {
  std::string folder(path);
  folder += '/';
  const auto below = std::lower_bound(paths_.begin(), paths_.end(), folder);
  return (below != paths_.end() && below->starts_with(folder)) || IsRepository(path);
}

bool GitListing::IsRepository(std::string_view path) const {
  // A submodule is tracked as its folder; a nested repository that git would add, as its
  // folder with a "/".
  return ListsFile(path) || ListsFile(std::string(path) + "/");
}

void SetGitProgram(std::string program) {
  GitProgram() = std::move(program);
}

std::optional<GitListing> AskGit(const std::string& folder, std::vector<IoError>& problems,
                                 bool& failed) {
  failed = false;
  if (GitProgram().empty()) return std::nullopt;
  // A repository's config may name a program for git to run (core.fsmonitor): counting a tree
  // must never run what the tree says, so that is switched off.
  const ProgramOutput git =
      RunProgram({GitProgram(), "-C", folder, "-c", "core.fsmonitor=false", "ls-files", "--cached",
                  "--others", "--exclude-standard", "-z"},
                 kListingLimit);
  if (!git.started) return std::nullopt;
  // Each line of what git says on its standard error is a message of its own.
  std::string_view said = git.err;
  while (!said.empty()) {
    const std::size_t end = said.find('\n');
    const std::string_view line = said.substr(0, end);
    said = end == std::string_view::npos ? std::string_view() : said.substr(end + 1);
    if (!line.empty()) problems.push_back(IoError::Described(EIO, "git: " + std::string(line)));
  }
  if (git.cut) {
    problems.push_back(IoError::Described(EIO, "git: die Liste der Dateien ist zu lang",
                                          IoError::Text::kGitListTooLong));
  }
  if (git.status != 0 || git.cut) {
    if (problems.empty()) {
      problems.push_back(IoError::Described(EIO, "git: Status " + std::to_string(git.status),
                                            IoError::Text::kGitStatus, git.status));
    }
    failed = true;
    return std::nullopt;
  }
  return GitListing(git.out);
}

}  // namespace tallisk

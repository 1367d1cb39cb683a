#pragma once

#include <map>
#include <sstream>
#include <stdexcept>
#include <string>

#include "support/command_output.h"
#include "support/temp_tree.h"

namespace tallisk::testing {

// A git repository made in a temporary folder, for tests that hold tallisk against git itself.
// Every git command runs with no system or user settings of its own, so that the machine's
// configuration cannot change what git does.
class GitRepo {
 public:
  explicit GitRepo(const TempTree& tree, std::string_view folder = "repo")
      : tree_(tree), root_(tree.Dir(folder)) {
    Git("init -q -b main .");
  }

  const std::string& Root() const { return root_; }
  std::string Path(std::string_view relative) const { return root_ + "/" + std::string(relative); }
  std::string File(std::string_view relative, std::string_view content) const {
    return tree_.File(Relative(relative), content);
  }

  // Runs `git ARGUMENTS` in the repository and gives its output; throws when it fails.
  std::string Git(const std::string& arguments) const {
    const std::string command = "cd '" + root_ +
                                "' && GIT_CONFIG_NOSYSTEM=1 GIT_CONFIG_GLOBAL=/dev/null "
                                "git -c user.name=Test -c user.email=test@example.invalid "
                                "-c core.autocrlf=false " +
                                arguments;
    const std::optional<std::string> out = CommandOutput(command);
    if (!out) throw std::runtime_error("git failed: " + arguments);
    return *out;
  }

  // Commits everything in the work tree and gives the commit's id.
  std::string CommitAll(const std::string& message = "change") const {
    Git("add -A");
    Git("commit -q --allow-empty -m '" + message + "'");
    return Head();
  }
  std::string Head() const {
    std::string id = Git("rev-parse HEAD");
    while (!id.empty() && id.back() == '\n') id.pop_back();
    return id;
  }

  // Extracts `revision`'s tree into the new folder `folder` (below the temporary tree) as
  // git archive gives it.
  std::string Extract(const std::string& revision, std::string_view folder) const {
    const std::string target = tree_.Dir(folder);
    Git("archive --format=tar " + revision + " | tar -x -C '" + target + "'");
    return target;
  }

  // What git diff --numstat gives per path: lines added and removed ("-" for binary files as
  // -1), without rename detection.
  std::map<std::string, std::pair<long, long>> NumStat(const std::string& from,
                                                       const std::string& to) const {
    std::map<std::string, std::pair<long, long>> stats;
    std::istringstream lines(Git("diff --no-renames --no-ext-diff --numstat " + from + " " + to));
    std::string added, removed, path;
    while (std::getline(lines, added, '\t') && std::getline(lines, removed, '\t') &&
           std::getline(lines, path)) {
      stats[path] = {added == "-" ? -1 : std::stol(added),
                     removed == "-" ? -1 : std::stol(removed)};
    }
    return stats;
  }

 private:
  std::string Relative(std::string_view relative) const {
    return root_.substr(tree_.Root().size() + 1) + "/" + std::string(relative);
  }

  const TempTree& tree_;
  std::string root_;
};

}  // namespace tallisk::testing

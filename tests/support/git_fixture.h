#pragma once

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/git/git_listing.h"
#include "core/run/count_run.h"
#include "platform/posix_file_system.h"
#include "support/command_output.h"
#include "support/run_options.h"

namespace tallisk::testing {

// Sets the environment git and the walk read their settings from for as long as it lives:
// HOME to a folder of the test's own, no XDG_CONFIG_HOME, no system config, and `more` on top
// (a value of nullopt unsets the name), so neither reads the real user's settings.
class GitEnvironment {
 public:
  explicit GitEnvironment(const std::string& home,
                          const std::map<std::string, std::optional<std::string>>& more = {}) {
    Set("HOME", home);
    Set("XDG_CONFIG_HOME", std::nullopt);
    Set("GIT_CONFIG_GLOBAL", std::nullopt);
    Set("GIT_CONFIG_SYSTEM", std::nullopt);
    Set("GIT_CONFIG_NOSYSTEM", "1");
    for (const auto& [name, value] : more) Set(name, value);
  }
  ~GitEnvironment() {
    for (auto it = old_.rbegin(); it != old_.rend(); ++it) {
      if (it->second) {
        setenv(it->first.c_str(), it->second->c_str(), 1);
      } else {
        unsetenv(it->first.c_str());
      }
    }
  }
  GitEnvironment(const GitEnvironment&) = delete;
  GitEnvironment& operator=(const GitEnvironment&) = delete;

 private:
  void Set(const std::string& name, const std::optional<std::string>& value) {
    const char* old = std::getenv(name.c_str());
    old_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
    if (value) {
      setenv(name.c_str(), value->c_str(), 1);
    } else {
      unsetenv(name.c_str());
    }
  }
  std::vector<std::pair<std::string, std::optional<std::string>>> old_;
};

// Whether a walk would take `path` (relative) as a file: no folder on the way begins with ".",
// the name has more than two bytes, and a regular file is there below `root`.
inline bool WalkTakes(const std::string& root, const std::string& path) {
  const std::size_t slash = path.rfind('/');
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  if (name.size() <= 2 || (path.starts_with('.') && slash != std::string::npos)) return false;
  for (std::size_t at = path.find("/."); at != std::string::npos; at = path.find("/.", at + 1)) {
    if (at < slash) return false;
  }
  struct stat st;
  return lstat((root + "/" + path).c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

// The files below `root` that `git ls-files --cached --others --exclude-standard` lists there,
// relative, as the walk would admit them; a repository inside (a submodule, a nested one) is
// listed by the same command run in it.
inline std::vector<std::string> GitListed(const std::string& root, const std::string& prefix = "") {
  const std::optional<std::string> out = CommandOutput(
      "cd '" + root + "/" + prefix + "' && git ls-files --cached --others --exclude-standard -z");
  std::vector<std::string> files;
  if (!out) return files;
  for (std::size_t at = 0; at < out->size();) {
    const std::size_t end = out->find('\0', at);
    std::string path = prefix + out->substr(at, end - at);
    at = end + 1;
    struct stat st;
    const std::string full = root + "/" + path;
    const bool folder =
        path.ends_with('/') || (stat(full.c_str(), &st) == 0 && S_ISDIR(st.st_mode));
    if (folder) {
      if (!path.ends_with('/')) path += '/';
      for (std::string& below : GitListed(root, path)) files.push_back(std::move(below));
    } else if (WalkTakes(root, path)) {
      files.push_back(path);
    }
  }
  std::sort(files.begin(), files.end());
  return files;
}

// How a --gitignore walk learns what git lists.
// A sink that keeps the paths of a run's files and its failures, "path: message".
class PathsAndFailures final : public ReportSink {
 public:
  void AddLogEntry(std::string_view) override {}
  void AddFile(const FileReport& file) override { paths.emplace_back(file.path); }
  void AddFailure(const IoError& error) override {
    failures.push_back(error.path() + ": " + error.what());
  }
  std::vector<std::string> paths, failures;
};

enum class GitReader { kGit, kOwn };

// The files below `root` a --gitignore walk of `directory` admits, relative to `root`, with
// git asked or git's files read by the walk itself; `problems` gets the paths named on the way.
inline std::vector<std::string> Walked(const std::string& root, const std::string& directory,
                                       GitReader reader, bool gitignore = true,
                                       std::vector<std::string>* problems = nullptr) {
  RunOptions options = Options(directory, {"*"});
  options.gitignore = gitignore;
  options.keepGoing = true;
  PosixFileSystem fs;
  PathsAndFailures sink;
  SetGitProgram(reader == GitReader::kGit ? "git" : "");
  RunCount(fs, sink, options);
  SetGitProgram("git");
  std::vector<std::string> files;
  for (const std::string& path : sink.paths) files.push_back(path.substr(root.size() + 1));
  std::sort(files.begin(), files.end());
  if (problems) *problems = sink.failures;
  return files;
}

}  // namespace tallisk::testing

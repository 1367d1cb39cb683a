/*
 * Collects the user's home, config folder and git config paths from environment variables,
 * treating an unset variable like an empty one.
 */
#include "user_folders.h"

#include <cstdlib>

namespace tallisk {
namespace {

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

}  // namespace

UserFolders UserFolders::FromEnvironment() {
  UserFolders folders;
  folders.home = Environment("HOME");
  folders.config = Environment("XDG_CONFIG_HOME");
  if (folders.config.empty() && !folders.home.empty()) folders.config = folders.home + "/.config";
  folders.gitGlobalConfig = Environment("GIT_CONFIG_GLOBAL");
  const std::string noSystem = Environment("GIT_CONFIG_NOSYSTEM");
  // An empty value, "0" or "false" keeps the system config; other values, even "no", leave
  // gitSystemConfig empty.
  if (noSystem.empty() || noSystem == "0" || noSystem == "false") {
    folders.gitSystemConfig = Environment("GIT_CONFIG_SYSTEM");
    if (folders.gitSystemConfig.empty()) folders.gitSystemConfig = "/etc/gitconfig";
  }
  return folders;
}

}  // namespace tallisk

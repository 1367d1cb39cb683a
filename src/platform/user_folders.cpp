/*
 * Derives the folders from the environment; an empty XDG_CONFIG_HOME counts as unset, so
 * HOME=/home/u alone gives /home/u/.config.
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
  return folders;
}

}  // namespace tallisk

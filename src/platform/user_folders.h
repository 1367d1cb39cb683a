#pragma once

#include <string>

namespace tallisk {

// The user's folders as the environment names them, for reading the user's own settings of
// other programs (git's among them).
struct UserFolders {
  std::string home;    // $HOME; "" when unset
  std::string config;  // $XDG_CONFIG_HOME, else $HOME/.config; "" when neither is set
  // git's user config when $GIT_CONFIG_GLOBAL names one (it then stands for ~/.gitconfig and
  // the XDG one); "" otherwise.
  std::string gitGlobalConfig;
  // git's system config: $GIT_CONFIG_SYSTEM, else /etc/gitconfig; "" under $GIT_CONFIG_NOSYSTEM.
  std::string gitSystemConfig;

  static UserFolders FromEnvironment();
};

}  // namespace tallisk

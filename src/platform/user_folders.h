#pragma once

#include <string>

namespace tallisk {

// The user's folders as the environment names them, for reading the user's own settings of
// other programs (git's among them).
struct UserFolders {
  std::string home;    // $HOME; "" when unset
  std::string config;  // $XDG_CONFIG_HOME, else $HOME/.config; "" when neither is set

  static UserFolders FromEnvironment();
};

}  // namespace tallisk

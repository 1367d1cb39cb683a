#include "sibling_program.h"

#include <unistd.h>

#include <cerrno>
#include <climits>

namespace tallisk {

int ExecSibling(const std::string& name, const std::string& relativeFolder,
                const char* const* argv) {
  char self[PATH_MAX];
  const ssize_t size = readlink("/proc/self/exe", self, sizeof self - 1);
  if (size <= 0) return errno;
  std::string folder(self, static_cast<std::size_t>(size));
  folder.resize(folder.find_last_of('/') + 1);
  // execv takes the arguments as char* const[], though it changes none of them.
  char* const* args = const_cast<char* const*>(argv);
  execv((folder + name).c_str(), args);
  execv((folder + relativeFolder + "/" + name).c_str(), args);
  return errno;
}

}  // namespace tallisk

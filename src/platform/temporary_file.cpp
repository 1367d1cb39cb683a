/*
 * Creates a sibling of the target under a random name, to be written through its descriptor and
 * then renamed. A non-empty name_ means there is a file to remove: the constructor sets it on
 * success and RenameTo clears it.
 */
#include "temporary_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <random>

namespace tallisk {

TemporaryFile::TemporaryFile(const std::string& target) {
  std::random_device seed;
  std::minstd_rand random(seed());
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = target + ".";
    for (int i = 0; i < 6; ++i) name += kLetters[random() % (sizeof kLetters - 1)];
    fd_ = UniqueFd(::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
    if (fd_) {
      name_ = std::move(name);
      return;
    }
    error_ = errno;
    // Only a taken name is worth another draw.
    if (error_ != EEXIST) return;
  }
}

TemporaryFile::~TemporaryFile() {
  if (!name_.empty()) ::unlink(name_.c_str());
}

int TemporaryFile::RenameTo(const std::string& target) {
  if (::rename(name_.c_str(), target.c_str()) != 0) return errno;
  name_.clear();
  return 0;
}

}  // namespace tallisk

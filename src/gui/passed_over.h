#pragma once

#include <QString>
#include <cstddef>
#include <string>
#include <vector>

#include "platform/io_error.h"

namespace tallisk {

// What a run in the window passed over and went on without (a file of git's rules it could
// not use, what git said): kept while the run goes on, shown in one box once it has ended.
class PassedOver {
 public:
  // How many messages the box lists at most; the rest it only counts.
  static constexpr std::size_t kListed = 10;

  void Add(const IoError& error);
  bool Empty() const { return listed_.empty(); }
  // The box's text: a heading, each path with its message on a line of its own and, past
  // kListed, how many more there were.
  QString Text() const;

 private:
  std::vector<std::string> listed_;
  std::size_t more_ = 0;
};

}  // namespace tallisk

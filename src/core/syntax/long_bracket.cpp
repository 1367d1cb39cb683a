// Lua's and CMake's long brackets [==[ ... ]==].
#include "core/syntax/lexing.h"

namespace tallisk::lexing {

std::size_t LongBracket(const char* at, std::string& close) {
  if (at[0] != '[') return 0;
  std::size_t level = 0;
  while (at[1 + level] == '=' && level < 16) ++level;
  if (at[1 + level] != '[') return 0;
  // For "[==[" the level is 2: close becomes "]==]" and 4 is returned. A failed match leaves close
  // as it was.
  close.assign("]").append(level, '=').push_back(']');
  return level + 2;
}

}  // namespace tallisk::lexing

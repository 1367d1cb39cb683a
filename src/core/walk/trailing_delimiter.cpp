/*
 * Makes a path end in "/", so that entry names can be appended directly.
 */
#include "core/walk/trailing_delimiter.h"

namespace tallisk {

std::string IncludeTrailingDelimiter(std::string path) {
  if (path.empty() || path.back() != '/') path.push_back('/');
  return path;
}

}  // namespace tallisk

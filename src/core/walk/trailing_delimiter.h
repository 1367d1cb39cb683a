#pragma once

#include <string>

namespace tallisk {

// `path` with a "/" appended unless it already ends with one; "" gives "/".
std::string IncludeTrailingDelimiter(std::string path);

}  // namespace tallisk

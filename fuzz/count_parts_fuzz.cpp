// Feeds arbitrary bytes, option sets and search texts to the counter that shares one file among
// two to four threads, each taking the lines that start in its part, and compares it with the
// byte-by-byte model. The input is laid out as count_file_fuzz's.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/count_parts.h"
#include "support/line_model.h"
#include "support/memory_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  const unsigned bits = data[0];
  const std::size_t piece = 1 + data[1] % 97;
  const std::size_t searchSize = std::min<std::size_t>(data[2] % 8, size - 3);
  const std::string search(reinterpret_cast<const char*>(data) + 3, searchSize);
  const std::string content(reinterpret_cast<const char*>(data) + 3 + searchSize,
                            size - 3 - searchSize);
  if (search.find('\0') != std::string::npos) return 0;  // no search text can hold a NUL

  tallisk::CountOptions options;
  options.countBlankLines = bits & 1;
  options.countCommentLines = bits & 2;
  options.commentKinds = {(bits & 4) != 0, (bits & 8) != 0, (bits & 16) != 0};

  const tallisk::TCountStats expected = tallisk::testing::ModelCount(content, search, options);
  tallisk::testing::MemoryInputFile shared(content, piece);
  tallisk::TCountStats parts;
  tallisk::CountInParts(shared, 2 + (bits >> 5) % 3, search, options, parts);
  if (!(parts == expected)) std::abort();
  return 0;
}

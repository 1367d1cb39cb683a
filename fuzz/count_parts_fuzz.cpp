// Feeds arbitrary bytes, option sets and search texts to the counter that shares one file out in
// two to four parts, each taking the lines that start in it, and compares it with the
// byte-by-byte model. The input is laid out as count_file_fuzz's.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>

#include "core/run/count_parts.h"
#include "count_input.h"
#include "support/line_model.h"
#include "support/memory_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::optional<tallisk::fuzz::CountInput> input = tallisk::fuzz::ReadCountInput(data, size);
  if (!input) return 0;
  const auto& [bits, piece, search, content, options] = *input;

  const tallisk::TCountStats expected = tallisk::testing::ModelCount(content, search, options);
  tallisk::testing::MemoryInputFile shared(content, piece);
  tallisk::TCountStats parts;
  tallisk::CountScratch scratch;
  tallisk::CountInParts(shared, 2 + (bits >> 5) % 3, tallisk::testing::WithSearch(options, search),
                        parts, scratch);
  if (!(parts == expected)) std::abort();
  return 0;
}

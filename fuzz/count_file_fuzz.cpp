// Feeds arbitrary bytes, option sets, search texts and read sizes to the block-wise counter
// and to the line copier of the join, and compares both with the byte-by-byte model.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/concat_directory.h"
#include "core/count_file.h"
#include "core/count_parts.h"
#include "support/line_model.h"
#include "support/memory_file.h"

namespace {

class MemoryOutput final : public tallisk::OutputFile {
 public:
  void Write(const char* data, std::size_t size) override { bytes.append(data, size); }
  void Flush() override {}
  void Close() override {}
  tallisk::FileId Id() const override { return {1, 1}; }
  std::string bytes;
};

}  // namespace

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
  tallisk::testing::MemoryInputFile file(content, piece);
  tallisk::TCountStats stats;
  tallisk::CountStream(file, search, options, stats);
  if (!(stats == expected)) std::abort();

  // The same file shared among two to four threads, each taking the lines that start in its part.
  tallisk::testing::MemoryInputFile shared(content, piece);
  tallisk::TCountStats parts;
  tallisk::CountInParts(shared, 2 + (bits >> 5) % 3, search, options, parts);
  if (!(parts == expected)) std::abort();

  tallisk::testing::MemoryInputFile again(content, piece);
  MemoryOutput output;
  tallisk::AppendStream(again, output);
  std::string joined;
  for (const std::string& line : tallisk::testing::ModelLines(content)) joined += line + "\r\n";
  if (output.bytes != joined) std::abort();
  return 0;
}

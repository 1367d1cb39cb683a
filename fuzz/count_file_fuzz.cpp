// Feeds arbitrary bytes, option sets, search texts and read sizes to the block-wise counter
// (also from a start read on opening) and to the line copier of the join, and compares both
// with the byte-by-byte model. Starts no threads, so it runs many inputs a second;
// count_parts_fuzz shares files among threads.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

#include "core/run/concat_directory.h"
#include "core/run/count_file.h"
#include "count_input.h"
#include "started_input.h"
#include "support/line_model.h"
#include "support/memory_file.h"

namespace {

class MemoryOutput final : public tallisk::OutputFile {
 public:
  void Write(const char* data, std::size_t size) override { bytes.append(data, size); }
  void Flush() override {}
  void Close() override {}
  tallisk::FileId Id() const override { return {1, 1}; }
  std::int64_t Size() const override { return static_cast<std::int64_t>(bytes.size()); }
  void TruncateTo(std::int64_t size) override { bytes.resize(static_cast<std::size_t>(size)); }
  std::string bytes;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::optional<tallisk::fuzz::CountInput> input = tallisk::fuzz::ReadCountInput(data, size);
  if (!input) return 0;
  const auto& [bits, piece, search, content, options] = *input;

  const tallisk::TCountStats expected = tallisk::testing::ModelCount(content, search, options);
  tallisk::testing::MemoryInputFile file(content, piece);
  tallisk::TCountStats stats;
  tallisk::CountStream(file, tallisk::testing::WithSearch(options, search), stats);
  if (!(stats == expected)) std::abort();

  // The same file with its start read on opening, counted where it lies, the rest read after.
  const std::unique_ptr<tallisk::InputFile> started = tallisk::fuzz::StartedInput(content, piece);
  tallisk::TCountStats fromStart;
  tallisk::CountStream(*started, tallisk::testing::WithSearch(options, search), fromStart);
  if (!(fromStart == expected)) std::abort();

  tallisk::testing::MemoryInputFile again(content, piece);
  MemoryOutput output;
  tallisk::AppendStream(again, output);
  std::string joined;
  for (const std::string& line : tallisk::testing::ModelLines(content)) joined += line + "\r\n";
  if (output.bytes != joined) std::abort();
  return 0;
}

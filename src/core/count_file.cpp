#include "count_file.h"

#include <cstring>
#include <memory>
#include <vector>

#include "line_counter.h"

namespace tallisk {
namespace {

constexpr std::size_t kBlock = 128 * 1024;

// One read buffer per thread, kept between files: a fresh one per file would cost a page
// fault per 4 KiB touched.
char* ReadBuffer(std::size_t padding) {
  static thread_local std::vector<char> buffer;
  if (buffer.size() < kBlock + padding) buffer.resize(kBlock + padding);
  return buffer.data();
}

}  // namespace

std::int64_t CountFile(FileSystem& fs, const std::string& path, const std::string& searchText,
                       const CountOptions& options, TCountStats& stats) {
  stats = TCountStats{};
  const std::unique_ptr<InputFile> file = fs.OpenRead(path);
  if (!file) return 0;
  CountStream(*file, searchText, options, stats);
  return stats.Lines;
}

void CountStream(InputFile& file, const std::string& searchText, const CountOptions& options,
                 TCountStats& stats) {
  LineCounter counter(searchText, options, stats);
  const std::size_t padding = counter.Padding();
  char* const buffer = ReadBuffer(padding);
  std::int64_t total = 0;
  for (;;) {
    const std::size_t got = file.Read(buffer, kBlock);
    if (got == 0) break;
    total += static_cast<std::int64_t>(got);
    std::memset(buffer + got, 0, padding);
    if (!counter.Feed(buffer, got)) return;
    // A short read that reaches the size seen at opening is the end: no read is spent to
    // learn it again.
    if (got < kBlock && total >= file.Size()) break;
  }
  counter.Finish();
}

}  // namespace tallisk

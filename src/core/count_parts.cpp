/*
 * Counts one file as several byte ranges, in turn or through a sharer, and adds the results up in
 * file order. Each range owns the lines that start inside it: it skips to its first line start and
 * reads past its limit to finish its last line, so no line is split or counted twice. Each part
 * writes only to its own result, errors included, until the sum is made.
 */
#include "count_parts.h"

#include <cstring>
#include <exception>
#include <limits>
#include <vector>

#include "line_counter.h"
#include "read_buffer.h"

namespace tallisk {
namespace {

struct Part {
  TCountStats stats;
  bool endedByCtrlZ = false;
  std::exception_ptr error;
};

// Counts the lines of `file` that start at `start` or later and before `limit` (a line that
// starts before `limit` is read to its end). A line starts at the file's first byte and after
// every LF.
void CountPart(InputFile& file, std::int64_t start, std::int64_t limit,
               const std::string& searchText, const CountOptions& options, Part& part,
               CountScratch& scratch) {
  LineCounter counter(searchText, options, part.stats, nullptr, &scratch.maskWords);
  char* const buffer = scratch.ReadBuffer(counter.Padding());
  std::int64_t offset = start;
  std::size_t skip = 0;  // bytes of the first block before the first line start
  std::size_t got = 0;
  if (start > 0) {
    // Begins one byte early so that an LF just before the range is seen: with start 3 and an LF at
    // byte 2, skip becomes 1 and the first line starts at 3.
    for (offset = start - 1;; offset += static_cast<std::int64_t>(got)) {
      got = file.ReadAt(offset, buffer, kReadBlock);
      if (got == 0) return;
      if (const void* lf = std::memchr(buffer, '\n', got)) {
        skip = static_cast<std::size_t>(static_cast<const char*>(lf) - buffer) + 1;
        break;
      }
    }
  } else {
    got = file.ReadAt(0, buffer, kReadBlock);
  }
  const std::int64_t lineStart = offset + static_cast<std::int64_t>(skip);
  // One long line can cover the whole range; it belongs to an earlier part.
  if (lineStart >= limit) return;
  counter.StopAt(limit - lineStart);
  if (got > skip) {
    std::memmove(buffer, buffer + skip, got - skip);
    if (!FeedBlock(counter, buffer, got - skip)) {
      part.endedByCtrlZ = counter.EndedByCtrlZ();
      return;
    }
  }
  offset += static_cast<std::int64_t>(got);
  while ((got = file.ReadAt(offset, buffer, kReadBlock)) > 0) {
    offset += static_cast<std::int64_t>(got);
    if (!FeedBlock(counter, buffer, got)) {
      part.endedByCtrlZ = counter.EndedByCtrlZ();
      return;
    }
  }
  counter.Finish();
  part.endedByCtrlZ = counter.EndedByCtrlZ();
}

}  // namespace

void CountInParts(InputFile& file, unsigned parts, const std::string& searchText,
                  const CountOptions& options, TCountStats& stats, CountScratch& scratch,
                  PartSharer* sharer) {
  const std::int64_t size = file.Size();
  std::vector<Part> results(parts);
  const PartSharer::PartCount count = [&](unsigned i, CountScratch& mine) {
    // Size 10 in 3 parts gives starts 0, 3 and 6; the open limit of the last part takes in the
    // remainder.
    const std::int64_t start = size / parts * i;
    const std::int64_t limit =
        i + 1 == parts ? std::numeric_limits<std::int64_t>::max() : size / parts * (i + 1);
    try {
      CountPart(file, start, limit, searchText, options, results[i], mine);
    } catch (...) {
      results[i].error = std::current_exception();
    }
  };
  if (sharer) {
    sharer->Share(parts, count, scratch);
  } else {
    for (unsigned i = 0; i < parts; ++i) count(i, scratch);
  }
  // A part ended by Ctrl-Z ends the sum, so later parts are dropped along with their errors.
  for (const Part& part : results) {
    if (part.error) std::rethrow_exception(part.error);
    stats += part.stats;
    if (part.endedByCtrlZ) break;
  }
}

}  // namespace tallisk

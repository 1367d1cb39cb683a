#include "core/run/count_parts.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <limits>
#include <optional>
#include <vector>

#include "core/lines/line_counter.h"
#include "core/lines/read_buffer.h"
#include "core/model/run_progress.h"

namespace tallisk {
namespace {

// What one part of a file gave. A part takes the lines that start in it and cuts the last one at
// its end; the bytes before its first line start (its head) go on with the line that an earlier
// part cut, which may be all of the part, so that a line longer than a part is still read once.
struct Part {
  std::int64_t start = 0, limit = 0;
  // The head: its bytes (up to its LF, which ends it, or to the limit) as a counter that resumed
  // LineCounter::InText() left them, and their first bytes without CRs.
  LineCounter::OpenLine head;
  std::int64_t headBytes = 0;
  std::string headStart;
  bool headEnded = false;  // an LF ends the head: the part holds a line start
  TCountStats stats;       // the lines that start in the part
  std::optional<LineCounter::OpenLine> cut;
  bool endedByCtrlZ = false;
  std::exception_ptr error;
};

// Counts the part from `part.start` to `part.limit` of `file`.
void CountPart(InputFile& file, const CountOptions& options, Part& part, CountScratch& scratch) {
  TCountStats headStats;  // none: the head counter ends no line
  LineCounter head(options, headStats, nullptr, &scratch.maskWords);
  head.Resume(LineCounter::InText());
  LineCounter counter(options, part.stats, nullptr, &scratch.maskWords);
  char* const buffer = scratch.ReadBuffer(counter.Padding());
  std::int64_t offset = part.start;
  bool inHead = part.start > 0;
  if (inHead) {
    // The part starts a line when the byte before it ends one.
    char before = 0;
    if (file.ReadAt(part.start - 1, &before, 1) == 1 && before == '\n') inHead = false;
  }
  part.headEnded = !inHead;
  const std::size_t startSize = head.PieceStartSize();
  while (offset < part.limit) {
    const auto want =
        static_cast<std::size_t>(std::min<std::int64_t>(kReadBlock, part.limit - offset));
    const std::size_t got = file.ReadAt(offset, buffer, want);
    if (got == 0) break;
    if (inHead) {
      const void* lf = std::memchr(buffer, '\n', got);
      const std::size_t size =
          lf ? static_cast<std::size_t>(static_cast<const char*>(lf) - buffer) : got;
      for (std::size_t i = 0; i < size && part.headStart.size() < startSize; ++i) {
        if (buffer[i] != '\r') part.headStart.push_back(buffer[i]);
      }
      part.headBytes += static_cast<std::int64_t>(size);
      if (size > 0) FeedBlock(head, buffer, size);
      offset += static_cast<std::int64_t>(size);
      if (lf) {
        // The line after the LF is read again from its start.
        ++offset;
        inHead = false;
        part.headEnded = true;
        if (const std::optional<LineCounter::OpenLine> open = head.Cut()) part.head = *open;
      }
      continue;
    }
    offset += static_cast<std::int64_t>(got);
    RunProgress::Tick();
    if (!FeedBlock(counter, buffer, got)) {
      part.endedByCtrlZ = counter.EndedByCtrlZ();
      return;
    }
  }
  if (inHead) {
    if (const std::optional<LineCounter::OpenLine> open = head.Cut()) part.head = *open;
  }
  if (part.limit == std::numeric_limits<std::int64_t>::max()) {
    counter.Finish();
    part.endedByCtrlZ = counter.EndedByCtrlZ();
  } else {
    part.cut = counter.Cut();
  }
}

// Counts the head of `part` again from `line`, the line that the part before cut, where
// LineCounter::Carry() cannot take it on: the rare line that runs through a part border in its
// leading blanks, or whose head holds a Ctrl-Z.
void RecountHead(InputFile& file, const CountOptions& options, const Part& part,
                 LineCounter::OpenLine& line, TCountStats& stats, CountScratch& scratch) {
  LineCounter counter(options, stats, nullptr, &scratch.maskWords);
  counter.Resume(line);
  char* const buffer = scratch.ReadBuffer(counter.Padding());
  const std::int64_t end = part.start + part.headBytes;
  for (std::int64_t offset = part.start; offset < end;) {
    const auto want = static_cast<std::size_t>(std::min<std::int64_t>(kReadBlock, end - offset));
    const std::size_t got = file.ReadAt(offset, buffer, want);
    if (got == 0) break;
    offset += static_cast<std::int64_t>(got);
    FeedBlock(counter, buffer, got);
  }
  if (const std::optional<LineCounter::OpenLine> open = counter.Cut()) line = *open;
}

}  // namespace

void CountInParts(InputFile& file, unsigned parts, const CountOptions& options, TCountStats& stats,
                  CountScratch& scratch, PartSharer* sharer) {
  const std::int64_t size = file.Size();
  std::vector<Part> results(parts);
  for (unsigned i = 0; i < parts; ++i) {
    results[i].start = size / parts * i;
    results[i].limit =
        i + 1 == parts ? std::numeric_limits<std::int64_t>::max() : size / parts * (i + 1);
  }
  const PartSharer::PartCount count = [&](unsigned i, CountScratch& mine, InputFile* own) {
    try {
      CountPart(own ? *own : file, options, results[i], mine);
    } catch (...) {
      results[i].error = std::current_exception();
    }
  };
  if (sharer) {
    sharer->Share(parts, count, scratch, file);
  } else {
    for (unsigned i = 0; i < parts; ++i) count(i, scratch, nullptr);
  }
  // The parts in file order, each carrying on the line the one before cut.
  const LineCounter carrier(options, stats, nullptr, &scratch.maskWords);
  std::optional<LineCounter::OpenLine> line;
  auto close = [&] {
    LineCounter closer(options, stats, nullptr, &scratch.maskWords);
    closer.Resume(*line);
    closer.Finish();
    line.reset();
  };
  for (const Part& part : results) {
    if (part.error) std::rethrow_exception(part.error);
    if (line && !carrier.Carry(*line, part.head, part.headBytes, part.headStart)) {
      RecountHead(file, options, part, *line, stats, scratch);
    }
    if (part.headEnded) {
      if (line) close();
      stats += part.stats;
      if (part.endedByCtrlZ) return;
      line = part.cut;
    }
  }
  if (line) close();
}

}  // namespace tallisk

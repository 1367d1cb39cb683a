#include "core/run/count_file.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "core/lines/line_counter.h"
#include "core/lines/read_buffer.h"
#include "core/model/run_progress.h"
#include "core/run/count_parts.h"
#include "core/syntax/syntax_counter.h"

namespace tallisk {
namespace {

// Files from this size on are shared among the threads; each part is at least half of it.
constexpr std::int64_t kSplitSize = 16 << 20;

void Feed(InputFile& file, LineCounter& counter, CountScratch& scratch) {
  const std::int64_t size = file.Size();
  // A start read on opening is counted where it lies.
  const std::span<char> start = file.TakeStart(counter.Padding());
  std::int64_t total = static_cast<std::int64_t>(start.size());
  if (!start.empty() && !FeedBlock(counter, start.data(), start.size())) return;
  if (start.empty() || total < size) {
    char* const buffer = scratch.ReadBuffer(counter.Padding());
    for (;;) {
      const std::size_t got = file.Read(buffer, kReadBlock);
      if (got == 0) break;
      total += static_cast<std::int64_t>(got);
      if (!FeedBlock(counter, buffer, got)) return;
      RunProgress::Tick();
      // A short read that reaches the size seen at opening is the end: no read is spent to
      // learn it again.
      if (got < kReadBlock && total >= size) break;
    }
  }
  counter.Finish();
}

}  // namespace

void CountStream(InputFile& file, const CountOptions& options, TCountStats& stats,
                 const Language* language, CountScratch* scratch, PartSharer* sharer) {
  std::optional<CountScratch> own;
  CountScratch& room = scratch ? *scratch : own.emplace();
  if (language) {
    TCountStats lines;
    LineKinds kinds;
    SyntaxCounter syntax(*language, kinds, &room.syntax);
    LineCounter counter(options, lines, &syntax, &room.maskWords);
    Feed(file, counter, room);
    lines.Code = kinds.Code;
    lines.Comments = kinds.Comments;
    lines.Blanks = kinds.Blanks;
    stats += lines;
    return;
  }
  const std::int64_t size = file.Size();
  if (sharer && sharer->Threads() > 1 && size >= kSplitSize) {
    const auto parts =
        static_cast<unsigned>(std::min<std::int64_t>(sharer->Threads(), size / (kSplitSize / 2)));
    return CountInParts(file, parts, options, stats, room, sharer);
  }
  LineCounter counter(options, stats, nullptr, &room.maskWords);
  Feed(file, counter, room);
}

}  // namespace tallisk

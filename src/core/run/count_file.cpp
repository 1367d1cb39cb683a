#include "core/run/count_file.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "core/lines/line_counter.h"
#include "core/lines/read_buffer.h"
#include "core/model/run_progress.h"
#include "core/run/count_parts.h"
#include "core/syntax/language_detect.h"
#include "core/syntax/syntax_counter.h"

namespace tallisk {
namespace {

// Files from this size on are shared among the threads; each part is at least half of it.
constexpr std::int64_t kSplitSize = 16 << 20;

// The file's first block as the count reads it: where it was read on opening, else read now
// into the thread's buffer.
struct FirstBlock {
  std::span<char> bytes;
  bool read = false;  // read now (else taken from the opening, or not read yet)
};

FirstBlock ReadFirst(InputFile& file, CountScratch& scratch, std::size_t padding) {
  const std::span<char> start = file.TakeStart(padding);
  if (!start.empty()) return {start, false};
  char* const buffer = scratch.ReadBuffer(padding);
  return {{buffer, file.Read(buffer, kReadBlock)}, true};
}

void Feed(InputFile& file, LineCounter& counter, CountScratch& scratch, FirstBlock first = {}) {
  const std::int64_t size = file.Size();
  std::span<char> start = first.bytes;
  // A start read on opening is counted where it lies.
  if (!first.read && start.empty()) start = file.TakeStart(counter.Padding());
  std::int64_t total = static_cast<std::int64_t>(start.size());
  if (!start.empty() && !FeedBlock(counter, start.data(), start.size())) return;
  // A short read that reaches the size seen at opening is the end: no read is spent to learn
  // it again.
  const bool done = first.read ? start.empty() || (start.size() < kReadBlock && total >= size)
                               : !start.empty() && total >= size;
  if (!done) {
    char* const buffer = scratch.ReadBuffer(counter.Padding());
    for (;;) {
      const std::size_t got = file.Read(buffer, kReadBlock);
      if (got == 0) break;
      total += static_cast<std::int64_t>(got);
      if (!FeedBlock(counter, buffer, got)) return;
      RunProgress::Tick();
      if (got < kReadBlock && total >= size) break;
    }
  }
  counter.Finish();
}

void CountSyntax(InputFile& file, const Language& language, const CountOptions& options,
                 TCountStats& stats, CountScratch& room, FirstBlock first = {}) {
  TCountStats lines;
  LineKinds kinds;
  SyntaxCounter syntax(language, kinds, &room.syntax);
  LineCounter counter(options, lines, &syntax, &room.maskWords);
  Feed(file, counter, room, first);
  lines.Code = kinds.Code;
  lines.Comments = kinds.Comments;
  lines.Blanks = kinds.Blanks;
  stats += lines;
}

// Counts by lines alone: a large file in parts, else as one stream.
void CountLines(InputFile& file, const CountOptions& options, TCountStats& stats,
                CountScratch& room, PartSharer* sharer, FirstBlock first = {}) {
  const std::int64_t size = file.Size();
  if (sharer && sharer->Threads() > 1 && size >= kSplitSize) {
    // The parts read by offset, so a first block read already is read again by its part.
    const auto parts =
        static_cast<unsigned>(std::min<std::int64_t>(sharer->Threads(), size / (kSplitSize / 2)));
    return CountInParts(file, parts, options, stats, room, sharer);
  }
  LineCounter counter(options, stats, nullptr, &room.maskWords);
  Feed(file, counter, room, first);
}

}  // namespace

void CountStream(InputFile& file, const CountOptions& options, TCountStats& stats,
                 const Language* language, CountScratch* scratch, PartSharer* sharer) {
  std::optional<CountScratch> own;
  CountScratch& room = scratch ? *scratch : own.emplace();
  if (language) return CountSyntax(file, *language, options, stats, room);
  CountLines(file, options, stats, room, sharer);
}

DetectedCount CountDetected(InputFile& file, std::string_view name, const CountOptions& options,
                            TCountStats& stats, CountScratch* scratch, PartSharer* sharer) {
  std::optional<CountScratch> own;
  CountScratch& room = scratch ? *scratch : own.emplace();
  DetectedCount result;
  const FirstBlock first = ReadFirst(file, room, LineMaskPadding(options.search.size()));
  if (options.forcedLanguage) {
    result.language.language = options.forcedLanguage;
  } else {
    const bool whole = static_cast<std::int64_t>(first.bytes.size()) >= file.Size();
    result.language =
        DetectLanguage(name, std::string_view(first.bytes.data(), first.bytes.size()), whole);
  }
  const Language* language = result.language.language;
  if ((options.languagesOnly && !language) ||
      (options.skipGenerated && result.language.generated)) {
    result.leftOut = true;
    return result;
  }
  if (language) {
    CountSyntax(file, *language, options, stats, room, first);
  } else {
    CountLines(file, options, stats, room, sharer, first);
  }
  return result;
}

}  // namespace tallisk

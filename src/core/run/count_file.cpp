#include "core/run/count_file.h"

#include <algorithm>
#include <memory>
#include <optional>

#define XXH_INLINE_ALL  // xxHash's header-only form: nothing to link
#include <xxhash.h>

#include "core/lines/line_counter.h"
#include "core/lines/read_buffer.h"
#include "core/model/run_progress.h"
#include "core/run/count_parts.h"
#include "core/run/syntax_parts.h"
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

// The hash of the bytes a count reads, taken as they pass; nothing without a place for it.
class BytesHash {
 public:
  explicit BytesHash(std::uint64_t* hash) : hash_(hash) {
    if (hash_) XXH3_64bits_reset(&state_);
  }
  ~BytesHash() {
    if (hash_) *hash_ = XXH3_64bits_digest(&state_);
  }
  BytesHash(const BytesHash&) = delete;
  BytesHash& operator=(const BytesHash&) = delete;

  void Add(const char* data, std::size_t size) {
    if (hash_) XXH3_64bits_update(&state_, data, size);
  }

 private:
  std::uint64_t* hash_;
  XXH3_state_t state_;
};

void Feed(InputFile& file, LineCounter& counter, CountScratch& scratch, FirstBlock first,
          std::uint64_t* hash) {
  BytesHash bytes(hash);
  const std::int64_t size = file.Size();
  std::span<char> start = first.bytes;
  // A start read on opening is counted where it lies.
  if (!first.read && start.empty()) start = file.TakeStart(counter.Padding());
  std::int64_t total = static_cast<std::int64_t>(start.size());
  // The hash first: the counter may write into the padding after the bytes, never into them.
  bytes.Add(start.data(), start.size());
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
      bytes.Add(buffer, got);
      if (!FeedBlock(counter, buffer, got)) return;
      RunProgress::Tick();
      if (got < kReadBlock && total >= size) break;
    }
  }
  counter.Finish();
}

// The number of parts a file is shared in, or 0 to count it as one stream.
unsigned PartsOf(const InputFile& file, const PartSharer* sharer, const std::uint64_t* hash) {
  const std::int64_t size = file.Size();
  // Parts read apart give no hash of the bytes in order.
  if (hash || !sharer || sharer->Threads() < 2 || size < kSplitSize) return 0;
  return static_cast<unsigned>(std::min<std::int64_t>(sharer->Threads(), size / (kSplitSize / 2)));
}

void CountSyntax(InputFile& file, const Language& language, const CountOptions& options,
                 TCountStats& stats, CountScratch& room, PartSharer* sharer, FirstBlock first,
                 std::uint64_t* hash) {
  // The parts read by offset, so a first block read already is read again by its part.
  if (const unsigned parts = PartsOf(file, sharer, hash)) {
    const SyntaxSharing sharing = PlanSyntaxSharing(language, parts, sharer->Threads());
    if (sharing.parts > 1) {
      return CountSyntaxInParts(file, language, sharing, options, stats, room, sharer);
    }
  }
  TCountStats lines;
  LineKinds kinds;
  SyntaxCounter syntax(language, kinds, &room.syntax);
  LineCounter counter(options, lines, &syntax, &room.maskWords);
  Feed(file, counter, room, first, hash);
  lines.Code = kinds.Code;
  lines.Comments = kinds.Comments;
  lines.Blanks = kinds.Blanks;
  stats += lines;
}

// Counts by lines alone: a large file in parts, else as one stream.
void CountLines(InputFile& file, const CountOptions& options, TCountStats& stats,
                CountScratch& room, PartSharer* sharer, FirstBlock first, std::uint64_t* hash) {
  // The parts read by offset, so a first block read already is read again by its part.
  if (const unsigned parts = PartsOf(file, sharer, hash)) {
    return CountInParts(file, parts, options, stats, room, sharer);
  }
  LineCounter counter(options, stats, nullptr, &room.maskWords);
  Feed(file, counter, room, first, hash);
}

}  // namespace

void CountStream(InputFile& file, const CountOptions& options, TCountStats& stats,
                 const Language* language, CountScratch* scratch, PartSharer* sharer,
                 std::uint64_t* hash) {
  std::optional<CountScratch> own;
  CountScratch& room = scratch ? *scratch : own.emplace();
  if (language) return CountSyntax(file, *language, options, stats, room, sharer, {}, hash);
  CountLines(file, options, stats, room, sharer, {}, hash);
}

DetectedCount CountDetected(InputFile& file, std::string_view name, const CountOptions& options,
                            TCountStats& stats, CountScratch* scratch, PartSharer* sharer,
                            std::uint64_t* hash) {
  std::optional<CountScratch> own;
  CountScratch& room = scratch ? *scratch : own.emplace();
  DetectedCount result;
  const FirstBlock first = ReadFirst(file, room, LineMaskPadding(options.search.size()));
  const Language* forced = options.forcedLanguage;
  if (!forced && options.languageOf) forced = options.languageOf(name);
  if (forced) {
    result.language.language = forced;
  } else {
    const bool whole = static_cast<std::int64_t>(first.bytes.size()) >= file.Size();
    result.language =
        DetectLanguage(name, std::string_view(first.bytes.data(), first.bytes.size()), whole);
  }
  const Language* language = result.language.language;
  const bool chosen = options.onlyLanguages.empty() ||
                      std::find(options.onlyLanguages.begin(), options.onlyLanguages.end(),
                                language) != options.onlyLanguages.end();
  if ((options.languagesOnly && !language) || !chosen ||
      (options.skipGenerated && result.language.generated)) {
    result.leftOut = true;
    return result;
  }
  if (language) {
    CountSyntax(file, *language, options, stats, room, sharer, first, hash);
  } else {
    CountLines(file, options, stats, room, sharer, first, hash);
  }
  return result;
}

}  // namespace tallisk

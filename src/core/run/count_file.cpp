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
#include "core/syntax/syntax_counter.h"

namespace tallisk {
namespace {

// Files from this size on are shared among the threads; each part is at least half of it.
constexpr std::int64_t kSplitSize = 16 << 20;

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

void Feed(InputFile& file, LineCounter& counter, CountScratch& scratch, std::uint64_t* hash) {
  BytesHash bytes(hash);
  const std::int64_t size = file.Size();
  // A start read on opening is counted where it lies.
  const std::span<char> start = file.TakeStart(counter.Padding());
  std::int64_t total = static_cast<std::int64_t>(start.size());
  // The hash first: the counter may write into the padding after the bytes, never into them.
  bytes.Add(start.data(), start.size());
  if (!start.empty() && !FeedBlock(counter, start.data(), start.size())) return;
  if (start.empty() || total < size) {
    char* const buffer = scratch.ReadBuffer(counter.Padding());
    for (;;) {
      const std::size_t got = file.Read(buffer, kReadBlock);
      if (got == 0) break;
      total += static_cast<std::int64_t>(got);
      bytes.Add(buffer, got);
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
                 const Language* language, CountScratch* scratch, PartSharer* sharer,
                 std::uint64_t* hash) {
  std::optional<CountScratch> own;
  CountScratch& room = scratch ? *scratch : own.emplace();
  if (language) {
    TCountStats lines;
    LineKinds kinds;
    SyntaxCounter syntax(*language, kinds, &room.syntax);
    LineCounter counter(options, lines, &syntax, &room.maskWords);
    Feed(file, counter, room, hash);
    lines.Code = kinds.Code;
    lines.Comments = kinds.Comments;
    lines.Blanks = kinds.Blanks;
    stats += lines;
    return;
  }
  const std::int64_t size = file.Size();
  // Parts read apart give no hash of the bytes in order.
  if (!hash && sharer && sharer->Threads() > 1 && size >= kSplitSize) {
    const auto parts =
        static_cast<unsigned>(std::min<std::int64_t>(sharer->Threads(), size / (kSplitSize / 2)));
    return CountInParts(file, parts, options, stats, room, sharer);
  }
  LineCounter counter(options, stats, nullptr, &room.maskWords);
  Feed(file, counter, room, hash);
}

}  // namespace tallisk

#include "core/run/syntax_parts.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "core/lines/line_counter.h"
#include "core/model/run_progress.h"
#include "core/syntax/syntax_counter.h"

namespace tallisk {
namespace {

// How far past a part's planned start a line start is looked for; a part whose stretch holds
// none (a line longer than that) goes to the part before.
constexpr std::int64_t kCutSearch = 1 << 20;
// How many bytes before a part the rules that look back may read.
constexpr std::size_t kBefore = 64;
constexpr std::int64_t kToEnd = std::numeric_limits<std::int64_t>::max();

// A judge of a part from one state its first line may begin in, and the same judge after the
// part's first `window` bytes only.
struct Guess {
  LineKinds kinds, probeKinds;
  std::unique_ptr<SyntaxCounter> judge, probe;
};

struct SyntaxPart {
  std::int64_t start = 0, end = 0;  // end kToEnd for the last part
  TCountStats lines;                // by the line rules, which need no state across lines
  bool endedByCtrlZ = false;
  std::vector<Guess> guesses;  // from code first
  std::exception_ptr error;
};

// The first line start in [from, to) of `file` (from > 0), looking at most kCutSearch bytes on;
// -1 for none.
std::int64_t LineStartIn(InputFile& file, std::int64_t from, std::int64_t to, char* buffer) {
  const std::int64_t stop = std::min(to, from + kCutSearch);
  // Lines are short: a few bytes read at the planned start almost always hold its line end.
  std::size_t step = 512;
  for (std::int64_t at = from - 1; at < stop - 1; step = kReadBlock) {
    const auto want = static_cast<std::size_t>(std::min<std::int64_t>(step, stop - 1 - at));
    const std::size_t got = file.ReadAt(at, buffer, want);
    if (got == 0) break;
    if (const void* lf = std::memchr(buffer, '\n', got)) {
      return at + (static_cast<const char*>(lf) - buffer) + 1;
    }
    at += static_cast<std::int64_t>(got);
  }
  return -1;
}

// Up to `parts` parts of the file, each from a line start.
std::vector<SyntaxPart> CutParts(InputFile& file, unsigned parts, char* buffer) {
  const std::int64_t size = file.Size();
  std::vector<SyntaxPart> cut(1);
  for (unsigned i = 1; i < parts; ++i) {
    const std::int64_t planned = std::max(size / parts * i, cut.back().start + 1);
    const std::int64_t start = LineStartIn(file, planned, size / parts * (i + 1), buffer);
    if (start < 0 || start >= size) continue;
    cut.back().end = start;
    cut.emplace_back().start = start;
  }
  cut.back().end = kToEnd;
  return cut;
}

// Reads `want` bytes at `offset`, fewer only at the file's end, zeroes the padding after them
// and returns how many: a part's judge and the true one must be fed a part's first bytes in one
// block alike.
std::size_t ReadPadded(InputFile& file, std::int64_t offset, char* buffer, std::size_t want,
                       std::size_t padding) {
  std::size_t got = 0;
  while (got < want) {
    const std::size_t more =
        file.ReadAt(offset + static_cast<std::int64_t>(got), buffer + got, want - got);
    if (more == 0) break;
    got += more;
  }
  std::memset(buffer + got, 0, padding);
  return got;
}

// Judges `part` from its `k`th state: from code with the line rules (k 0), else from inside the
// `k`th of `literals`.
void JudgeGuess(InputFile& file, const Language& language, const CountOptions& options,
                std::span<const StringLiteral* const> literals, std::size_t window,
                SyntaxPart& part, std::size_t k, CountScratch& scratch) {
  Guess& guess = part.guesses[k];
  // Each judge works in room of its own: the chaining may go on with it on another thread.
  guess.judge = std::make_unique<SyntaxCounter>(language, guess.kinds);
  std::optional<LineCounter> counter;
  if (k == 0) counter.emplace(options, part.lines, guess.judge.get(), &scratch.maskWords);
  const std::size_t padding = LineMaskPadding(options.search.size());
  char* const buffer = scratch.ReadBuffer(padding);
  if (part.start > 0) {
    const auto take = static_cast<std::size_t>(std::min<std::int64_t>(kBefore, part.start));
    const std::size_t got = file.ReadAt(part.start - static_cast<std::int64_t>(take), buffer, take);
    guess.probe = std::make_unique<SyntaxCounter>(language, guess.probeKinds);
    for (SyntaxCounter* judge : {guess.judge.get(), guess.probe.get()}) {
      judge->StartAtLine({buffer, got});
      if (k > 0) judge->StartInLiteral(*literals[k - 1]);
    }
  }
  bool first = part.start > 0;
  for (std::int64_t offset = part.start; offset < part.end;) {
    const auto want = static_cast<std::size_t>(
        std::min<std::int64_t>(first ? window : kReadBlock, part.end - offset));
    const std::size_t got = ReadPadded(file, offset, buffer, want, padding);
    if (got == 0) break;
    // The probe is fed the judge's first block as it is: the same bytes in the same cut.
    if (first) guess.probe->Feed(buffer, got);
    first = false;
    offset += static_cast<std::int64_t>(got);
    if (!counter) {
      guess.judge->Feed(buffer, got);
      continue;
    }
    RunProgress::Tick();
    if (!FeedBlock(*counter, buffer, got)) {
      part.endedByCtrlZ = counter->EndedByCtrlZ();
      return;
    }
  }
  if (part.end != kToEnd) return;
  if (!counter) return guess.judge->Finish();
  counter->Finish();
  part.endedByCtrlZ = counter->EndedByCtrlZ();
}

// Feeds `judge` the bytes of `file` from `offset` to `end` (kToEnd: to the file's end) in
// blocks of `block`; returns where it stopped.
std::int64_t FeedJudge(InputFile& file, SyntaxCounter& judge, std::int64_t offset, std::int64_t end,
                       std::size_t block, char* buffer) {
  while (offset < end) {
    const auto want = static_cast<std::size_t>(std::min<std::int64_t>(block, end - offset));
    const std::size_t got = ReadPadded(file, offset, buffer, want, LineMaskPadding(0));
    if (got == 0) break;
    judge.Feed(buffer, got);
    offset += static_cast<std::int64_t>(got);
  }
  return offset;
}

LineKinds Minus(LineKinds a, const LineKinds& b) {
  a.Code -= b.Code;
  a.Comments -= b.Comments;
  a.Blanks -= b.Blanks;
  return a;
}

}  // namespace

SyntaxSharing PlanSyntaxSharing(const Language& language, unsigned parts, unsigned threads) {
  const std::size_t literals = SyntaxCounter::SymmetricLiterals(language).size();
  // A language whose long strings open and close alike (Python's docstrings) begins many a part
  // inside one, and judged from code alone such a part is judged again in turn: shared only
  // where each part can be judged from inside them too, else read by one thread. The shells'
  // three kinds of quotes seldom hold a line end: their parts are judged from code alone.
  if (literals == 0 || literals > 2) return {parts, false};
  const auto each = static_cast<unsigned>(threads / (1 + literals));
  if (each < 2) return {1, false};
  return {std::min(parts, each), true};
}

void CountSyntaxInParts(InputFile& file, const Language& language, SyntaxSharing sharing,
                        const CountOptions& options, TCountStats& stats, CountScratch& scratch,
                        PartSharer* sharer, std::size_t window) {
  window = std::max<std::size_t>(window, 1);
  char* buffer = scratch.ReadBuffer(LineMaskPadding(options.search.size()));
  std::vector<SyntaxPart> results = CutParts(file, std::max(sharing.parts, 1u), buffer);
  const std::vector<const StringLiteral*> literals =
      sharing.inLiterals ? SyntaxCounter::SymmetricLiterals(language)
                         : std::vector<const StringLiteral*>();
  // A task for each state of each part; the first part begins the file, in code.
  const std::size_t states = 1 + literals.size();
  for (std::size_t i = 0; i < results.size(); ++i) results[i].guesses.resize(i > 0 ? states : 1);
  const PartSharer::PartCount count = [&](unsigned task, CountScratch& mine, InputFile* own) {
    SyntaxPart& part = results[task / states];
    const std::size_t k = task % states;
    if (k >= part.guesses.size()) return;
    try {
      JudgeGuess(own ? *own : file, language, options, literals, window, part, k, mine);
    } catch (...) {
      // A judge from another state that could not read to its end is left out; the one from
      // code reports the error.
      if (k == 0) part.error = std::current_exception();
      if (k > 0) part.guesses[k].judge.reset();
    }
  };
  const auto tasks = static_cast<unsigned>(results.size() * states);
  if (sharer && tasks > 1) {
    sharer->Share(tasks, count, scratch, file);
  } else {
    for (unsigned i = 0; i < tasks; ++i) count(i, scratch, nullptr);
  }
  buffer = scratch.ReadBuffer(LineMaskPadding(options.search.size()));

  // The parts in file order. `truth` judges the file as one judge would; what it counted since
  // it took over from where its own part's probe stood is the file's.
  TCountStats lines;
  LineKinds kinds;
  SyntaxCounter* truth = nullptr;
  const LineKinds* truthKinds = nullptr;
  LineKinds base;
  for (SyntaxPart& part : results) {
    if (part.error) std::rethrow_exception(part.error);
    lines += part.lines;
    if (!truth) {
      truth = part.guesses[0].judge.get();
      truthKinds = &part.guesses[0].kinds;
    } else {
      // The part's first bytes from the true state; where that arrives where one of the part's
      // own judges stood, the rest of the part is that judge's. A judge that failed to read
      // has none of its own state: the true judge reads the part again.
      const std::int64_t head = std::min(part.end, part.start + static_cast<std::int64_t>(window));
      const std::int64_t reached = FeedJudge(file, *truth, part.start, head, window, buffer);
      const auto met =
          std::find_if(part.guesses.begin(), part.guesses.end(), [truth](const Guess& guess) {
            return guess.probe && guess.judge && truth->SameState(*guess.probe);
          });
      if (met != part.guesses.end()) {
        kinds += Minus(*truthKinds, base);
        truth = met->judge.get();
        truthKinds = &met->kinds;
        base = met->probeKinds;
      } else {
        FeedJudge(file, *truth, reached, part.end, kReadBlock, buffer);
        if (part.end == kToEnd) truth->Finish();
      }
    }
    if (part.endedByCtrlZ) break;
  }
  kinds += Minus(*truthKinds, base);
  lines.Code = kinds.Code;
  lines.Comments = kinds.Comments;
  lines.Blanks = kinds.Blanks;
  stats += lines;
}

}  // namespace tallisk

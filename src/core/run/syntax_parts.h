#pragma once

#include <cstddef>

#include "core/lines/read_buffer.h"
#include "core/model/count_options.h"
#include "core/model/count_stats.h"
#include "core/run/count_scratch.h"
#include "core/run/part_sharer.h"
#include "core/syntax/language.h"
#include "platform/file_system.h"

namespace tallisk {

// How a file of one language is shared: in how many parts, and whether each part is judged also
// from inside each of the language's symmetric literals (SyntaxCounter::SymmetricLiterals()).
struct SyntaxSharing {
  unsigned parts = 1;
  bool inLiterals = false;
};

// The sharing of a file of `language` in at most `parts` parts among `threads`: a language with
// one or two symmetric literals has each part judged from those too where there are threads
// for it, in fewer parts then, and is not shared (one part) where there are not; any other is
// judged from code alone.
SyntaxSharing PlanSyntaxSharing(const Language& language, unsigned parts, unsigned threads);

// Counts the open `file` of `language` by its syntax as CountStream does, adding to `stats`, in
// up to `sharing.parts` parts cut at line starts: shared among the threads of `sharer`, or one
// after another with `scratch` without one. Each part is judged as if it began in code (and, with
// `sharing.inLiterals`, inside each symmetric literal too); chained in file order, a part one of
// whose judges, after its first `window` bytes, stands where the true judge of the file stands
// there is taken as that judge counted it, any other is judged again from the true state. So the
// result is always the whole file's, and in parallel where the cuts lie where a part's judge
// begins, as they almost always do. Throws the first part's IoError in file order.
void CountSyntaxInParts(InputFile& file, const Language& language, SyntaxSharing sharing,
                        const CountOptions& options, TCountStats& stats, CountScratch& scratch,
                        PartSharer* sharer = nullptr, std::size_t window = kReadBlock / 2);

}  // namespace tallisk

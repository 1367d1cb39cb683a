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

// Counts the open `file` of `language` by its syntax as CountStream does, adding to `stats`, in
// up to `parts` parts cut at line starts: shared among the threads of `sharer`, or one after
// another with `scratch` without one. Each part is judged as if it began in code; chained in
// file order, a part whose judge, after its first `window` bytes, stands where the true judge
// of the file stands there is taken as it is, any other is judged again from the true state.
// So the result is always the whole file's, and in parallel where the cuts lie in code, as they
// almost always do. Throws the first part's IoError in file order.
void CountSyntaxInParts(InputFile& file, const Language& language, unsigned parts,
                        const CountOptions& options, TCountStats& stats, CountScratch& scratch,
                        PartSharer* sharer = nullptr, std::size_t window = kReadBlock / 2);

}  // namespace tallisk

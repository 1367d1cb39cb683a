#pragma once

#include <string>

#include "core/model/count_options.h"
#include "core/model/count_stats.h"
#include "core/run/count_scratch.h"
#include "core/run/part_sharer.h"
#include "platform/file_system.h"

namespace tallisk {

// Counts the open `file` as CountStream does, in `parts` parts, adding to `stats`: shared among
// the threads of `sharer`, or one after another with `scratch` without one. Lines never depend
// on each other, so the parts add up to the whole, up to the first part that a Ctrl-Z at the
// start of a line ends. Each part reads only its own bytes: a line that runs over a part's end
// is carried on by the parts after it, so that even a file of one line is shared. Throws the
// first part's IoError in file order.
void CountInParts(InputFile& file, unsigned parts, const CountOptions& options, TCountStats& stats,
                  CountScratch& scratch, PartSharer* sharer = nullptr);

}  // namespace tallisk

#pragma once

#include "core/model/report_sink.h"
#include "core/model/totals_by_key.h"

namespace tallisk {

// Adds one reported file to the row of its language (FileReport::language, by the language's
// name) in `totals` and to their total; a file of no known language to the total only, and a
// file reported before under an earlier type not at all: a file that several types find is one
// file of its language.
void AddToLanguageTotals(TotalsByKey& totals, const FileReport& file);

}  // namespace tallisk

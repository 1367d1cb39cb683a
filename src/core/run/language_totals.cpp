/*
 * Turns a file report into at most one keyed addition to the totals.
 */
#include "core/run/language_totals.h"

#include "core/syntax/language.h"

namespace tallisk {

void AddToLanguageTotals(TotalsByKey& totals, const FileReport& file) {
  if (file.repeated) return;
  // The language may be null; an empty key then stands in.
  totals.AddFile(file.language ? file.language->name : std::string_view(), file);
}

}  // namespace tallisk

/*
 * Chooses the numbers a record shows, as views into constant tables, so the spans stay valid and
 * nothing is copied.
 */
#include "core/text/record_fields.h"

namespace tallisk {
namespace {

constexpr NumberField kFiles{"files", &TCountStats::Files};
constexpr NumberField kBytes{"bytes", &TCountStats::Size};

// The order matters: TotalsFields cuts the code field off the end, and FileFields drops kFiles
// from the front.
constexpr NumberField kCountTotals[] = {kFiles,
                                        {"lines", &TCountStats::Lines},
                                        {"chars", &TCountStats::Chars},
                                        kBytes,
                                        {"comments", &TCountStats::Comments},
                                        {"hits", &TCountStats::SearchHits},
                                        {"blanks", &TCountStats::Blanks},
                                        kCodeField};
constexpr NumberField kJoinTotals[] = {kFiles, kBytes};

}  // namespace

std::span<const NumberField> TotalsFields(bool join, bool syntax) {
  // A join ignores `syntax`.
  if (join) return kJoinTotals;
  const std::span<const NumberField> all = kCountTotals;
  return syntax ? all : all.first(all.size() - 1);
}

std::span<const NumberField> FileFields(bool join) {
  // Both tables start with kFiles; for a join only "bytes" is left.
  return TotalsFields(join, false).subspan(1);
}

}  // namespace tallisk

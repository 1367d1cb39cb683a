#pragma once

#include <span>
#include <string>

#include "core/model/report_sink.h"
#include "core/model/totals_by_key.h"
#include "core/text/record_fields.h"

namespace tallisk {

// Writes `table` into `sink` as the report's entries: an empty entry, its heading, an empty
// entry, the column captions, one line per key and the total "Gesamt", the key left and the
// numbers (grouped) right aligned in columns two blanks apart; with `code`, a last column "Code".
void WriteTotalsTable(ReportSink& sink, const TotalsByKey& table, bool code);

// The csv of the tables `byKey` (at least one): a header of the first table's key column and the
// names of `fields`, then per table one record per key and the total with an empty key, each
// ending in a line feed.
std::string TotalsCsv(std::span<const TotalsByKey* const> byKey,
                      std::span<const NumberField> fields);

}  // namespace tallisk

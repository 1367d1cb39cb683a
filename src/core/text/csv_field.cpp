/*
 * Writes one CSV field, copying plain values whole and quoting the others byte by byte.
 */
#include "core/text/csv_field.h"

namespace tallisk {

void AppendCsvField(std::string& record, std::string_view value) {
  if (value.find_first_of(",\"\r\n") == std::string_view::npos) {
    record += value;
    return;
  }
  record += '"';
  for (const char c : value) {
    // The value a"b is written as "a""b".
    if (c == '"') record += '"';
    record += c;
  }
  record += '"';
}

}  // namespace tallisk

#pragma once

#include <string>
#include <string_view>

namespace tallisk {

// Appends `value` to `record` as one field of RFC 4180: unchanged when it holds no comma,
// double quote, carriage return or line feed, otherwise between double quotes with every
// double quote doubled. Bytes are never decoded or replaced.
void AppendCsvField(std::string& record, std::string_view value);

}  // namespace tallisk

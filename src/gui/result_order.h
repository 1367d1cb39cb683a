#pragma once

#include <string_view>

namespace tallisk {

// The value a number cell of the Result table sorts by, read back from its text: a grouped
// count ("1.234") by its value, a size (" 1.50 Kb", "1023.00 Byte") by its bytes, "Wert zu
// groß" above every size, and an empty or unreadable cell below every value.
double CellValue(std::string_view text);

}  // namespace tallisk

#pragma once

#include <string>
#include <string_view>

#include "reg_document.h"

namespace tallisk {

// Whether `name` can stand in a section line or between quotes: it holds no CR, LF or NUL.
bool IsWritableName(std::string_view name);

// Reads a store's text in regedit's "REGEDIT4" export format into `doc`: the header line, then
// sections [HKEY_CURRENT_USER\Software\Drevalk…] with their values ("Name"= or @= followed by
// a quoted text, dword:xxxxxxxx, hex: or hex(N): byte lists that a final "\" continues on the
// next line), blank lines and ";" comments; lines end at LF or CR LF; a later value of the same
// name replaces the earlier one, as an import would. False, with `doc` left unspecified, for
// any other text, such as a key outside Software\Drevalk, a deletion, a NUL byte, a key name
// beyond kMaxKeyNameLength or more than kMaxKeys keys.
bool ParseRegText(std::string_view text, RegDocument* doc);

// The text of `doc` as regedit writes it: LF line ends, a blank line after the header and after
// every key, a REG_SZ of one NUL-terminated line between quotes (only \ and " escaped), a
// REG_DWORD of four bytes as dword:, everything else as a hex list whose lines stay within
// 80 columns. ParseRegText reads it back as `doc`.
std::string FormatRegText(const RegDocument& doc);

}  // namespace tallisk

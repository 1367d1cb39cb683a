#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "core/model/count_stats.h"

namespace tallisk {

// A number of the csv and json output: its name (csv column and json member alike) and the
// member of TCountStats it shows.
struct NumberField {
  std::string_view name;
  std::int64_t TCountStats::*member;
};

// The names of a file record's texts: its type and path come first, its language (with
// --syntax) after its numbers, then its code lines (kCodeField) and kGeneratedName.
inline constexpr std::string_view kTypeName = "type";
inline constexpr std::string_view kPathName = "path";
inline constexpr std::string_view kLanguageName = "language";
inline constexpr NumberField kCodeField{"code", &TCountStats::Code};
// With --syntax, after the code lines: whether the file says it is generated or is minified.
inline constexpr std::string_view kGeneratedName = "generated";

// The numbers of a record of totals in their order, after its key when it has one: "files",
// "lines", "chars", "bytes", "comments", "hits", "blanks", with `syntax` then "code"; a join's
// totals "files" and "bytes".
std::span<const NumberField> TotalsFields(bool join, bool syntax);

// The numbers of a file record in their order, after its type and path: those of the totals
// without "files" and "code".
std::span<const NumberField> FileFields(bool join);

}  // namespace tallisk

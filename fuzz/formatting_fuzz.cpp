// The number and path formatting of the report against plain models: fixed decimals rounded
// half away from zero from 18 significant digits, thousands grouped with ".", sizes in the
// largest unit that keeps them at most 1024, paths cut at a "/" to fit.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/text/OrvoTools.h"
#include "core/text/report_text.h"

namespace {

void Check(bool holds, const char* what) {
  if (!holds) {
    std::fprintf(stderr, "formatting_fuzz: %s\n", what);
    std::abort();
  }
}

// The value's 18 significant digits as an integer and the power of ten of the last one, then
// the rounding done on that integer.
std::string ModelFixed(std::uint8_t decimals, double value) {
  if (std::isnan(value)) return "  NAN";
  if (std::isinf(value)) return value < 0 ? " -INF" : "  INF";
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.17e", std::fabs(value));
  std::int64_t significand = 0;
  for (const char* p = buffer; *p != 'e'; ++p) {
    if (*p != '.') significand = significand * 10 + (*p - '0');
  }
  const int shift = std::atoi(std::strchr(buffer, 'e') + 1) - 17 + decimals;
  std::string digits;
  if (shift >= 0) {
    digits = std::to_string(significand) + std::string(static_cast<std::size_t>(shift), '0');
  } else {
    unsigned __int128 divisor = 1;
    for (int i = 0; i < -shift && divisor <= static_cast<unsigned __int128>(1) << 100; ++i) {
      divisor *= 10;
    }
    const auto whole = static_cast<unsigned __int128>(significand);
    unsigned __int128 kept = whole / divisor;
    if ((whole % divisor) * 2 >= divisor) ++kept;
    digits = std::to_string(static_cast<std::uint64_t>(kept));
  }
  if (digits.size() < static_cast<std::size_t>(decimals) + 1) {
    digits.insert(0, decimals + 1 - digits.size(), '0');
  }
  std::string text = value < 0 ? "-" : "";
  text += digits.substr(0, digits.size() - decimals);
  if (decimals > 0) text += "." + digits.substr(digits.size() - decimals);
  if (text.size() < 5) text.insert(0, 5 - text.size(), ' ');
  return text;
}

std::string ModelGrouped(std::int64_t number) {
  std::uint64_t magnitude =
      number < 0 ? 0 - static_cast<std::uint64_t>(number) : static_cast<std::uint64_t>(number);
  std::string text;
  int placed = 0;
  do {
    if (placed > 0 && placed % 3 == 0) text.insert(text.begin(), '.');
    text.insert(text.begin(), static_cast<char>('0' + magnitude % 10));
    magnitude /= 10;
    ++placed;
  } while (magnitude > 0);
  return number < 0 ? "-" + text : text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 10) return 0;
  std::uint64_t bits;
  std::memcpy(&bits, data, sizeof bits);
  const std::uint8_t decimals = data[8] % 24;
  const std::uint8_t limit = data[9];
  const std::string path(reinterpret_cast<const char*>(data + 10), size - 10);

  double value;
  std::memcpy(&value, &bits, sizeof value);
  Check(tallisk::FloatToFixed(decimals, value) == ModelFixed(decimals, value), "FloatToFixed");
  // Numbers as counts come: whole ones, up to 2^53 and beyond.
  const double whole = static_cast<double>(static_cast<std::int64_t>(bits >> 8));
  Check(tallisk::FloatToFixed(2, whole) == ModelFixed(2, whole), "FloatToFixed whole");

  const auto number = static_cast<std::int64_t>(bits);
  Check(tallisk::Grouped(number) == ModelGrouped(number), "Grouped");

  // A size: the unit is the largest power of 1024 the size exceeds, up to Gb.
  const std::string shown = tallisk::FormatFileSize(number);
  static const char* const kUnits[] = {" Byte", " Kb", " Mb", " Gb"};
  int unit = 0;
  while (unit < 4 && static_cast<double>(number) > std::ldexp(1.0, 10 * (unit + 1))) ++unit;
  if (unit == 4) {
    Check(shown == "Wert zu groß", "FormatFileSize too large");
  } else {
    Check(
        shown == ModelFixed(2, std::ldexp(static_cast<double>(number), -10 * unit)) + kUnits[unit],
        "FormatFileSize");
  }

  // A shortened path is the whole path, or "..." and as much of its end as fits, from a "/"
  // where the part that fits holds one.
  const std::string shortened = tallisk::ShortenPath(path, limit);
  if (path.size() <= limit) {
    Check(shortened == path, "ShortenPath kept");
  } else {
    const std::string tail = path.substr(path.size() - limit);
    const std::size_t slash = tail.find('/');
    Check(shortened.starts_with("...") && path.ends_with(shortened.substr(3)) &&
              shortened.size() - 3 == (slash == std::string::npos ? limit : limit - slash),
          "ShortenPath cut");
  }
  return 0;
}

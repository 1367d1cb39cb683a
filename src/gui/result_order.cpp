#include "result_order.h"

#include <charconv>
#include <limits>
#include <string>
#include <utility>

namespace tallisk {

namespace {

constexpr double kNone = -std::numeric_limits<double>::infinity();

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

// `text` as a plain decimal number, or kNone.
double Number(std::string_view text) {
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size() && !text.empty() ? value : kNone;
}

}  // namespace

double CellValue(std::string_view text) {
  text = Trimmed(text);
  if (text == "Wert zu gro\xC3\x9F") return std::numeric_limits<double>::infinity();
  // The units FormatFileSize writes; their "." is the decimal point.
  static constexpr std::pair<std::string_view, double> kUnits[] = {
      {" Byte", 1.0}, {" Kb", 1024.0}, {" Mb", 1024.0 * 1024.0}, {" Gb", 1024.0 * 1024.0 * 1024.0}};
  for (const auto& [unit, bytes] : kUnits) {
    if (text.ends_with(unit)) {
      const double value = Number(Trimmed(text.substr(0, text.size() - unit.size())));
      return value == kNone ? kNone : value * bytes;
    }
  }
  // A count: its "." only groups the digits.
  std::string digits;
  for (const char c : text) {
    if (c != '.') digits += c;
  }
  return Number(digits);
}

}  // namespace tallisk

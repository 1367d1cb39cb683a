/*
 * Turns numbers and paths into display text and passes files, addresses and mails to the shell.
 * FormatFileSize scales a byte count and leaves the digits to FloatToFixed; OpenUrl and SendMail
 * both go through ShellOpen. The functions share no state and can be called in any order.
 */
#include "core/text/OrvoTools.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "platform/shell.h"

namespace tallisk {

std::string FormatFileSize(std::int64_t bytes) {
  static const char* const kUnits[] = {" Byte", " Kb", " Mb", " Gb"};
  double value = static_cast<double>(bytes);
  int steps = 0;
  // Strictly above, so 1024 stays "1024.00 Byte" while 1536 becomes " 1.50 Kb".
  while (value > 1024) {
    value /= 1024;
    ++steps;
  }
  // Must come before the lookup: kUnits has no entry past index 3.
  if (steps > 3) return "Wert zu groß";
  return FloatToFixed(2, value) + kUnits[steps];
}

std::string FloatToFixed(std::uint8_t decimals, double value) {
  std::string text;
  if (std::isnan(value)) {
    text = "NAN";
  } else if (std::isinf(value)) {
    text = value < 0 ? "-INF" : "INF";
  } else {
    // The digits come from the value rounded to 18 significant digits; from those the
    // requested decimals are rounded half away from zero, never half to even.
    // to_chars, unlike printf, never looks at the locale's decimal point.
    char buffer[64];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value),
                                       std::chars_format::scientific, 17);
    const std::string_view scientific(buffer, static_cast<std::size_t>(written.ptr - buffer));
    const std::size_t e = scientific.find('e');
    std::string digits;  // the 18 significant digits
    for (char c : scientific.substr(0, e)) {
      if (c != '.') digits.push_back(c);
    }
    const int exponent = std::atoi(std::string(scientific.substr(e + 1)).c_str());

    // Position of the decimal point within `digits`: digits[0] has weight 10^exponent.
    int pointAt = exponent + 1;
    // Leading zeros give a small value digits to round: 0.005 has exponent -3, so pointAt is -2
    // and the digits become "005...". With two decimals the 5 rounds "00" up to "01", giving
    // "0.01".
    if (pointAt < 0) {
      digits.insert(0, static_cast<std::size_t>(-pointAt), '0');
      pointAt = 0;
    }
    // `keep` counts the digits that stay; the padding below ensures that digits[keep], which
    // decides the rounding, exists.
    const std::size_t keep = static_cast<std::size_t>(pointAt) + decimals;
    if (digits.size() < keep + 1) digits.append(keep + 1 - digits.size(), '0');
    const bool roundUp = digits[keep] >= '5';
    digits.resize(keep);
    if (roundUp) {
      // The carry runs left over nines. 9.996 with two decimals keeps "999", which turns to "000";
      // the new leading 1 makes it "1000" and moves the point, giving "10.00".
      std::size_t i = digits.size();
      while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
      if (i == 0) {
        digits.insert(digits.begin(), '1');
        ++pointAt;
      } else {
        ++digits[i - 1];
      }
    }
    // Empty when pointAt is 0, hence the "0" put in below.
    std::string whole = digits.substr(0, static_cast<std::size_t>(pointAt));
    const std::size_t firstNonZero = whole.find_first_not_of('0');
    whole = firstNonZero == std::string::npos ? "0" : whole.substr(firstNonZero);
    // Appended piece by piece: GCC 12 at -O3 reports a false -Wrestrict for "-" + whole.
    if (value < 0) text.push_back('-');
    text.append(whole);
    if (decimals > 0) {
      text.push_back('.');
      text.append(digits, static_cast<std::size_t>(pointAt));
    }
  }
  // NAN and INF are padded too.
  if (text.size() < 5) text.insert(0, 5 - text.size(), ' ');
  return text;
}

std::string GroupThousands(std::string digits) {
  const std::size_t start = (!digits.empty() && digits[0] == '-') ? 1 : 0;
  std::size_t n = digits.size() - start;
  // Works from the right, so the positions still to come don't shift: "1234567" becomes
  // "1234.567", then "1.234.567".
  while (n > 3) {
    n -= 3;
    digits.insert(start + n, 1, '.');
  }
  return digits;
}

std::string ShortenPath(const std::string& path, std::uint8_t limit) {
  if (path.size() <= limit) return path;
  // Cutting at a slash avoids showing part of a directory name: "/home/user/src/a.cpp" with limit
  // 12 has the tail "er/src/a.cpp" and gives ".../src/a.cpp". The dots come on top of `limit`.
  const std::string tail = path.substr(path.size() - limit);
  const std::size_t slash = tail.find('/');
  return "..." + (slash == std::string::npos ? tail : tail.substr(slash));
}

std::string CurrentDir() {
  // With an error code the call reports failure without throwing; the caller then gets an empty
  // string.
  std::error_code error;
  const std::filesystem::path dir = std::filesystem::current_path(error);
  return error ? std::string() : dir.string();
}

int ShellOpen(const std::string& target, const std::string& parameters) {
  return CurrentShell().Open(target, parameters);
}

bool OpenUrl(const std::string& address) {
  // The shell's answer is dropped; callers that need it use ShellOpen.
  ShellOpen(address, "");
  return true;
}

bool SendMail(const std::string& address) {
  ShellOpen("MailTo:" + address, "");
  return true;
}

}  // namespace tallisk

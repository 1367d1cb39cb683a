#pragma once

#include <cstdint>
#include <string>

namespace tallisk {

// A byte count in the largest unit (Byte, Kb, Mb, Gb) in which it stays above 1024 at most,
// with two decimals: " 1.50 Kb"; "Wert zu groß" above 2^40.
std::string FormatFileSize(std::int64_t bytes);

// `value` in fixed-point form with `decimals` decimals, halves rounded away from zero, padded
// with blanks on the left to at least 5 characters.
std::string FloatToFixed(std::uint8_t decimals, double value);

// `digits` with a "." before every complete group of three from the right that has a
// character before it; a leading "-" stays in front: "-1234" gives "-1.234".
std::string GroupThousands(std::string digits);

// `path` when it has at most `limit` bytes, else "..." and the tail of its last `limit` bytes
// from the tail's first "/" (the whole tail when it holds none).
std::string ShortenPath(const std::string& path, std::uint8_t limit);

// The process's current working directory as the operating system reports it.
std::string CurrentDir();

// Hands `target` and `parameters` to the current shell unchanged and returns its answer.
int ShellOpen(const std::string& target, const std::string& parameters);

// Opens a web address; always true.
bool OpenUrl(const std::string& address);

// Opens a new mail to `address` as "MailTo:" + address; always true.
bool SendMail(const std::string& address);

}  // namespace tallisk

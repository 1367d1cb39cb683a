#pragma once

#include <optional>
#include <stdexcept>
#include <string>

namespace tallisk {

// An input/output error of the file layer: a code as the original runtime numbered it and
// the German message for that code.
class IoError : public std::runtime_error {
 public:
  // Builds the error for `code` with its message from IoErrorMessage().
  explicit IoError(int code);

  int code() const noexcept { return code_; }

  // The message for a code: the fixed texts for 2, 3, 4, 5, 100, 101 and 106,
  // "E/A-Fehler <code>" for every other code.
  static std::string IoErrorMessage(int code);

  // Maps an errno value to the code reported to the user (ENOENT 2, ENOSPC 101, ...);
  // an errno without a mapping is reported as itself.
  static int CodeFromErrno(int err) noexcept;

  // Builds the error for an errno value. An errno without a mapping always reads
  // "E/A-Fehler <errno>", also where its number equals a code of the table (EIO is 5).
  static IoError FromErrno(int err);

 private:
  IoError(int code, const std::string& message);
  static std::optional<int> MappedCode(int err) noexcept;

  int code_;
};

// The code raised when the concatenation tries to read its own output file; the original
// platform's sharing violation.
inline constexpr int kSharingViolation = 32;

}  // namespace tallisk

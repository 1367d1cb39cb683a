#pragma once

#include <optional>
#include <stdexcept>
#include <string>

namespace tallisk {

// An input/output error of the file layer: a code of the error table that the window's
// messages and the command line's exit texts name, and the German message for that code.
class IoError : public std::runtime_error {
 public:
  // Builds the error for `code` with its message from IoErrorMessage().
  explicit IoError(int code);

  int code() const noexcept { return code_; }

  // The file or folder the error is about, as the run names it; empty when not known. The
  // message never holds it: the window's error box shows the message alone.
  const std::string& path() const noexcept { return path_; }
  void SetPath(std::string path) { path_ = std::move(path); }

  // The errno the error came from, 0 when it was raised by code.
  int systemError() const noexcept { return errno_; }

  // The message for a code: the fixed texts for 2, 3, 4, 5, 100, 101 and 106,
  // "E/A-Fehler <code>" for every other code.
  static std::string IoErrorMessage(int code);

  // Maps an errno value to the code reported to the user (ENOENT 2, ENOSPC 101, ...);
  // an errno without a mapping is reported as itself.
  static int CodeFromErrno(int err) noexcept;

  // Builds the error for an errno value. An errno without a mapping always reads
  // "E/A-Fehler <errno>", also where its number equals a code of the table (EIO is 5).
  static IoError FromErrno(int err);

  // Builds the error for an errno value with a message of its own, for what the table has no
  // text for (a file too big to be read, a damaged one).
  static IoError Described(int err, const std::string& message);

 private:
  IoError(int code, const std::string& message);
  static std::optional<int> MappedCode(int err) noexcept;

  int code_;
  int errno_ = 0;
  std::string path_;
};

// The code raised when the concatenation meets its own output file, which it never copies
// into itself: "E/A-Fehler 32".
inline constexpr int kSharingViolation = 32;

}  // namespace tallisk

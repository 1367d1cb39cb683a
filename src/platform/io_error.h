#pragma once

#include <cstdint>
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

  // The messages of its own that an error may carry, named so that a front end can word them
  // in its language; kNone for the table's texts and for words kept as they are (what git
  // said). A number in the message is textNumber().
  enum class Text : std::uint8_t {
    kNone,
    kFileTooLarge,     // "Datei größer als <n> MiB, übergangen"
    kIncludeIfUnread,  // "[includeIf] ohne git nicht gelesen"
    kIndexDamaged,     // "Git-Index beschädigt oder abgeschnitten"
    kIndexElsewhere,   // "Git-Index geteilt oder ausgedünnt (...): nur git selbst liest ihn"
    kGitListTooLong,   // "git: die Liste der Dateien ist zu lang"
    kGitStatus,        // "git: Status <n>"
  };
  Text text() const noexcept { return text_; }
  long textNumber() const noexcept { return textNumber_; }

  // Builds the error for an errno value with a message of its own, for what the table has no
  // text for (a file too big to be read, a damaged one): `message` in German, as the window
  // shows it, named `text` with the number `number` in it for other languages.
  static IoError Described(int err, const std::string& message, Text text = Text::kNone,
                           long number = 0);

 private:
  IoError(int code, const std::string& message);
  static std::optional<int> MappedCode(int err) noexcept;

  int code_;
  int errno_ = 0;
  Text text_ = Text::kNone;
  long textNumber_ = 0;
  std::string path_;
};

// The code raised when the concatenation meets its own output file, which it never copies
// into itself: "E/A-Fehler 32".
inline constexpr int kSharingViolation = 32;

}  // namespace tallisk

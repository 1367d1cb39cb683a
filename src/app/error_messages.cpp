/*
 * Words I/O failures for the user in the locale's language. ErrorMessage tries three sources in
 * turn: the engine's own message, a description the error brought along, and last the text of its
 * code. ReasonMessage stands apart from these and starts from a plain errno value. Numbers are
 * filled in after the translation, so a catalog can place %1 where its sentence needs it.
 */
#include "app/error_messages.h"

#include <cerrno>
#include <cstring>

#include "app/messages.h"

namespace tallisk {

namespace {

// A message of the engine's own, in the locale's language; empty for none.
std::string TextMessage(const IoError& error) {
  const std::string number = std::to_string(error.textNumber());
  switch (error.text()) {
    case IoError::Text::kNone:
      break;
    case IoError::Text::kFileTooLarge:
      return Fill(Tr("file larger than %1 MiB, passed over"), {number});
    case IoError::Text::kIncludeIfUnread:
      return Tr("[includeIf] not read without git");
    case IoError::Text::kIndexDamaged:
      return Tr("git index damaged or cut short");
    case IoError::Text::kIndexElsewhere:
      return Tr("git index split or sparse (split index, sparse index): only git itself reads it");
    case IoError::Text::kGitListTooLong:
      return Tr("git: the list of files is too long");
    case IoError::Text::kGitStatus:
      return Fill(Tr("git: status %1"), {number});
  }
  // An empty string tells ErrorMessage to go on to the error's description and code.
  return {};
}

}  // namespace

std::string ErrorMessage(const IoError& error) {
  if (std::string text = TextMessage(error); !text.empty()) return text;
  const int code = error.code();
  const std::string text = error.what();
  // A text that differs from the standard one for the code shows that the error was described in
  // another way, and the code alone would lose that.
  if (text != IoError::IoErrorMessage(code)) {
    // An errno outside the table keeps its number also where it equals a code of the table;
    // an error described in words of its own (what git said) keeps them.
    if (text == "E/A-Fehler " + std::to_string(code)) {
      return Fill(Tr("I/O error %1"), {std::to_string(code)});
    }
    return text;
  }
  // Reached only when what() is the standard text for the code, so wording it anew by the number
  // loses nothing.
  switch (code) {
    case 2:
      return Tr("File not found");
    case 3:
      return Tr("Invalid file name");
    case 4:
      return Tr("Too many open files");
    case 5:
      return Tr("File access denied");
    case 100:
      return Tr("Read beyond end of file");
    case 101:
      return Tr("Disk full");
    case 106:
      return Tr("Invalid numeric input");
    default:
      return Fill(Tr("I/O error %1"), {std::to_string(code)});
  }
}

// The values listed here are worded through Tr and so follow the program's catalogs; any other
// gets the C library's text.
std::string ReasonMessage(int err) {
  switch (err) {
    case EACCES:
      return Tr("Permission denied");
    case EPERM:
      return Tr("Operation not permitted");
    case ENOENT:
      return Tr("No such file or directory");
    case ENOTDIR:
      return Tr("Not a directory");
    case EISDIR:
      return Tr("Is a directory");
    case EROFS:
      return Tr("Read-only file system");
    case ENOSPC:
      return Tr("No space left on device");
    case EDQUOT:
      return Tr("Disk quota exceeded");
    case EEXIST:
      return Tr("File exists");
    case ENAMETOOLONG:
      return Tr("File name too long");
    case ELOOP:
      return Tr("Too many levels of symbolic links");
    case EMFILE:
      return Tr("Too many open files");
    case ENFILE:
      return Tr("Too many open files in system");
    case EIO:
      return Tr("Input/output error");
    case EBUSY:
      return Tr("Device or resource busy");
    case ETXTBSY:
      return Tr("Text file busy");
    case EFBIG:
      return Tr("File too large");
    case ENOMEM:
      return Tr("Cannot allocate memory");
    case EINVAL:
      return Tr("Invalid argument");
    case EXDEV:
      return Tr("Invalid cross-device link");
    case ENODEV:
      return Tr("No such device");
    case ENXIO:
      return Tr("No such device or address");
    case ESTALE:
      return Tr("Stale file handle");
    case EAGAIN:
      return Tr("Resource temporarily unavailable");
    case EINTR:
      return Tr("Interrupted system call");
    case EBADF:
      return Tr("Bad file descriptor");
    case ENOTEMPTY:
      return Tr("Directory not empty");
    case EPIPE:
      return Tr("Broken pipe");
    default: {
      // The result is copied into the returned std::string before `buffer` goes out of scope, so
      // it may point into it.
      char buffer[256];
      // The GNU strerror_r: returns the text, which need not be in `buffer`.
      return strerror_r(err, buffer, sizeof buffer);
    }
  }
}

}  // namespace tallisk

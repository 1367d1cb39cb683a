/*
 * Checks how error codes become German messages and how errno values become such codes. Codes
 * without a text of their own show their number.
 */
#include "platform/io_error.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace tallisk {
namespace {

TEST(IoErrorTest, MessagesByCode) {
  const std::pair<int, const char*> cases[] = {
      {2, "Datei nicht gefunden"},
      {3, "Ungültiger Dateiname"},
      {4, "Zu viele geöffnete Dateien"},
      {5, "Dateizugriff verweigert"},
      {100, "Versuch hinter dem Dateiende zu lesen"},
      {101, "Zu wenig Speicherplatz"},
      {106, "Ungültige numerische Eingabe"},
      {32, "E/A-Fehler 32"},
      {6, "E/A-Fehler 6"},
  };
  for (const auto& [code, message] : cases) {
    const IoError error(code);
    EXPECT_EQ(error.code(), code);
    EXPECT_STREQ(error.what(), message);
  }
}

TEST(IoErrorTest, ErrnoMapping) {
  // Several errno values share one code. EIO and ENXIO have none and pass through unchanged.
  const std::pair<int, int> cases[] = {
      {ENOENT, 2}, {ENOTDIR, 3},  {ENAMETOOLONG, 3}, {ELOOP, 3}, {EINVAL, 3},
      {EMFILE, 4}, {ENFILE, 4},   {EACCES, 5},       {EPERM, 5}, {EROFS, 5},
      {EISDIR, 5}, {ENOSPC, 101}, {EDQUOT, 101},     {EIO, EIO}, {ENXIO, ENXIO},
  };
  for (const auto& [err, code] : cases) EXPECT_EQ(IoError::CodeFromErrno(err), code) << err;
  // The same number means different things by origin: IoError(5) reads "Dateizugriff verweigert",
  // but errno 5 must not turn into that message.
  EXPECT_STREQ(IoError::FromErrno(EIO).what(), "E/A-Fehler 5");  // EIO is 5 on Linux
  EXPECT_STREQ(IoError::FromErrno(ENOENT).what(), "Datei nicht gefunden");
  EXPECT_STREQ(IoError::FromErrno(EACCES).what(), "Dateizugriff verweigert");
}

}  // namespace
}  // namespace tallisk

#include "app/error_messages.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "platform/io_error.h"
#include "platform/system_reason.h"
#include "support/message_language.h"

namespace tallisk {
namespace {

// Every code and errno the tables know, and one each that they do not.
constexpr int kCodes[] = {2, 3, 4, 5, 100, 101, 106, 7, kSharingViolation};
constexpr int kErrnos[] = {EACCES, EPERM,   ENOENT,       ENOTDIR, EISDIR, EROFS,     ENOSPC,
                           EDQUOT, EEXIST,  ENAMETOOLONG, ELOOP,   EMFILE, ENFILE,    EIO,
                           EBUSY,  ETXTBSY, EFBIG,        ENOMEM,  EINVAL, EXDEV,     ENODEV,
                           ENXIO,  ESTALE,  EAGAIN,       EINTR,   EBADF,  ENOTEMPTY, EPIPE};

TEST(ErrorMessagesTest, EnglishByDefault) {
  EXPECT_EQ(ErrorMessage(IoError(2)), "File not found");
  EXPECT_EQ(ErrorMessage(IoError(5)), "File access denied");
  EXPECT_EQ(ErrorMessage(IoError(101)), "Disk full");
  EXPECT_EQ(ErrorMessage(IoError(kSharingViolation)), "I/O error 32");
  // EIO is 5, and an errno outside the table keeps its number.
  EXPECT_EQ(ErrorMessage(IoError::FromErrno(EIO)), "I/O error 5");
  EXPECT_EQ(ErrorMessage(IoError::FromErrno(EACCES)), "File access denied");
  EXPECT_EQ(ErrorMessage(IoError::Described(EIO, "fatal: not a git repository")),
            "fatal: not a git repository");
  EXPECT_EQ(ReasonMessage(ENOENT), "No such file or directory");
  EXPECT_EQ(ReasonMessage(EPIPE), "Broken pipe");
  for (const int code : kCodes) {
    EXPECT_NE(ErrorMessage(IoError(code)), IoError::IoErrorMessage(code)) << code;
  }
  for (const int err : kErrnos) EXPECT_NE(ReasonMessage(err), SystemReason(err)) << err;
}

// The German catalog holds the window's own wording of both tables.
TEST(ErrorMessagesTest, GermanAreTheWindowsTexts) {
  testing::MessageLanguage german("de");
  for (const int code : kCodes) {
    EXPECT_EQ(ErrorMessage(IoError(code)), IoError::IoErrorMessage(code)) << code;
  }
  EXPECT_EQ(ErrorMessage(IoError::FromErrno(EIO)), IoError::FromErrno(EIO).what());
  for (const int err : kErrnos) EXPECT_EQ(ReasonMessage(err), SystemReason(err)) << err;
}

}  // namespace
}  // namespace tallisk

#include "app/error_messages.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "app/run_tool.h"
#include "platform/io_error.h"
#include "platform/system_reason.h"
#include "support/hooked_file_system.h"
#include "support/message_language.h"
#include "support/temp_tree.h"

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

// The engine's own messages about git's files follow the locale as the rest does: a damaged
// index read without git (the file system is not the system's own).
TEST(ErrorMessagesTest, MessagesAboutGitsFilesFollowTheLocale) {
  testing::TempTree tree;
  tree.File(".git/HEAD", "ref: refs/heads/main\n");
  tree.File(".git/index", std::string("DIRC\0\0\0\x02\0\0\0\0", 12) + std::string(20, 'x'));
  tree.File("a.cpp", "a\n");
  const std::pair<const char*, const char*> languages[] = {
      {"en", "git index damaged or cut short"}, {"de", "Git-Index beschädigt oder abgeschnitten"}};
  for (const auto& [language, message] : languages) {
    testing::MessageLanguage chosen(language);
    testing::HookedFileSystem fs;
    const testing::ToolResult run = testing::RunTool({"--gitignore", tree.Root()}, fs);
    EXPECT_NE(run.err.find(tree.Path(".git/index") + ": " + message), std::string::npos)
        << language << ": " << run.err;
  }
}

// Each of those messages, with the number it names, in English and as the window words it.
TEST(ErrorMessagesTest, EveryMessageOfTheEnginesOwnIsTranslated) {
  using Text = IoError::Text;
  struct Case {
    Text text;
    long number;
    const char* english;
    const char* german;
  };
  const Case cases[] = {
      {Text::kFileTooLarge, 100, "file larger than 100 MiB, passed over",
       "Datei größer als 100 MiB, übergangen"},
      {Text::kIncludeIfUnread, 0, "[includeIf] not read without git",
       "[includeIf] ohne git nicht gelesen"},
      {Text::kIndexDamaged, 0, "git index damaged or cut short",
       "Git-Index beschädigt oder abgeschnitten"},
      {Text::kIndexElsewhere, 0,
       "git index split or sparse (split index, sparse index): only git itself reads it",
       "Git-Index geteilt oder ausgedünnt (split index, sparse index): nur git selbst liest ihn"},
      {Text::kGitListTooLong, 0, "git: the list of files is too long",
       "git: die Liste der Dateien ist zu lang"},
      {Text::kGitStatus, 128, "git: status 128", "git: Status 128"},
  };
  for (const Case& c : cases) {
    const IoError error = IoError::Described(EIO, c.german, c.text, c.number);
    EXPECT_EQ(ErrorMessage(error), c.english);
    testing::MessageLanguage german("de");
    EXPECT_EQ(ErrorMessage(error), c.german);
  }
}

}  // namespace
}  // namespace tallisk

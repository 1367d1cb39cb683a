/*
 * Saves logs with SaveLogFile into a temporary tree on the real file system and checks the bytes,
 * permissions and file names left there. Failures that hang on the user's rights or on a resource
 * limit are provoked in a forked child, since the test process could not take back giving up root
 * or lowering a hard limit. The child's error message returns through a pipe and is compared with
 * the expected German text. Listings of the folder show whether a save left a second file beside
 * the log.
 */
#include "gui/log_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/posix_file_system.h"
#include "support/temp_tree.h"

namespace tallisk {
namespace {

using testing::ReadBytes;
using testing::TempTree;

// The names in `folder`.
std::vector<std::string> Names(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  return names;
}

// Runs `save` in a child process after `setUp`, as the user "nobody" when the tests run as root
// (whom no permission stops), and returns the message of the error it raised: "" for none,
// "<crashed>" when the child did not end normally.
std::string ErrorInChild(
    const std::function<void()>& save, const std::function<void()>& setUp = [] {}) {
  int pipe[2];
  if (::pipe(pipe) != 0) return "<no pipe>";
  const pid_t child = ::fork();
  // The child leaves through _exit, so that it does not go on to run the remaining tests as a
  // second test process.
  if (child == 0) {
    ::close(pipe[0]);
    setUp();
    // The group has to change first: once the user is no longer root, setgid would be refused.
    // `setUp` has already run, still with the rights of the parent.
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(3);
    std::string message;
    try {
      save();
    } catch (const std::runtime_error& error) {
      message = error.what();
    }
    const bool written =
        ::write(pipe[1], message.data(), message.size()) == static_cast<ssize_t>(message.size());
    ::_exit(written ? 0 : 4);
  }
  ::close(pipe[1]);
  // The parent's own write end had to be closed first, or the loop would never see the end of the
  // pipe. Reading before waitpid keeps a child with a message larger than the pipe's buffer from
  // blocking forever.
  std::string message;
  char buffer[512];
  for (ssize_t got; (got = ::read(pipe[0], buffer, sizeof buffer)) > 0;)
    message.append(buffer, got);
  ::close(pipe[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  // Exit codes 3 and 4 count as crashed too, so a failed change of user cannot pass for a save
  // without error.
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? message : "<crashed>";
}

// A tree that the user "nobody" may write to as well.
class LogFileTest : public ::testing::Test {
 protected:
  // Without this the child, running as "nobody", could not create files in a tree that root owns.
  void SetUp() override { std::filesystem::permissions(tree_.Root(), std::filesystem::perms::all); }

  TempTree tree_;
  PosixFileSystem fs_;
};

struct LogCase {
  const char* name;
  std::vector<std::string> entries;
  std::string bytes;
};

TEST_F(LogFileTest, EveryEntryEndsWithCrLf) {
  // The literals are split before the "e" because \x9F would otherwise take it in as another hex
  // digit. \xFF never occurs in UTF-8, so that case would show any re-encoding.
  const LogCase cases[] = {
      {"control", {"Suche /q/*.cpp", "x"}, "Suche /q/*.cpp\r\nx\r\n"},
      {"empty entry", {"a", ""}, std::string("a\r\n\r\n")},
      {"empty log", {}, std::string()},
      {"bytes unchanged",
       {"Gr\xC3\xB6\xC3\x9F"
        "e \xFF\t "},
       "Gr\xC3\xB6\xC3\x9F"
       "e \xFF\t \r\n"},
  };
  // The cases share one path, so each save replaces the one before: the empty log has to turn the
  // five bytes "a\r\n\r\n" into none.
  const std::string path = tree_.Path("log.txt");
  for (const LogCase& c : cases) {
    SaveLogFile(fs_, path, c.entries);
    EXPECT_EQ(ReadBytes(path), c.bytes) << c.name;
  }
  EXPECT_EQ(Names(tree_.Root()), std::vector<std::string>{"log.txt"});
}

TEST_F(LogFileTest, ReplacesAnExistingFileAndKeepsItsPermissions) {
  const std::string path = tree_.File("log.txt", "first run, longer\r\n");
  std::filesystem::permissions(path, std::filesystem::perms::owner_read |
                                         std::filesystem::perms::owner_write |
                                         std::filesystem::perms::group_read);
  SaveLogFile(fs_, path, {"b"});
  EXPECT_EQ(ReadBytes(path), "b\r\n");
  struct stat saved {};
  ASSERT_EQ(::stat(path.c_str(), &saved), 0);
  // The mask drops the file type bits; 0640 is 0400 + 0200 + 0040, the three permissions set
  // above.
  EXPECT_EQ(saved.st_mode & 0777, 0640u);
}

TEST_F(LogFileTest, LinkIsWrittenThroughToItsFile) {
  const std::string file = tree_.File("real.txt", "old");
  const std::string link = tree_.Path("link.txt");
  std::filesystem::create_symlink(file, link);
  SaveLogFile(fs_, link, {"neu"});
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(ReadBytes(file), "neu\r\n");
}

TEST_F(LogFileTest, FifoIsWrittenIntoAsItIs) {
  const std::string fifo = tree_.Path("fifo");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // O_NONBLOCK lets the open return although nobody writes yet; a blocking one would wait here
  // forever.
  const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  SaveLogFile(fs_, fifo, {"a", "b"});
  char buffer[16] = {};
  // Two entries of one letter, each with CR LF: 2 * 3 = 6 bytes. The zeroed buffer ends the string
  // behind them.
  EXPECT_EQ(::read(reader, buffer, sizeof buffer), 6);
  EXPECT_EQ(std::string(buffer), "a\r\nb\r\n");
  ::close(reader);
  struct stat st {};
  ASSERT_EQ(::stat(fifo.c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
  EXPECT_EQ(Names(tree_.Root()), std::vector<std::string>{"fifo"});
  // No one reading: refused at once, and the FIFO stays.
  EXPECT_THROW(SaveLogFile(fs_, fifo, {"c"}), std::runtime_error);
  ASSERT_EQ(::stat(fifo.c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

struct CannotCreateCase {
  const char* name;
  const char* path;  // below the tree
  const char* reason;
};

TEST_F(LogFileTest, FileThatCannotBeCreatedSaysWhyAndKeepsTheOldOne) {
  tree_.File("schreibgeschuetzt.txt", "alt");
  tree_.Dir("ordner/inhalt");
  tree_.Dir("geschlossen");
  std::filesystem::permissions(tree_.Path("schreibgeschuetzt.txt"),
                               std::filesystem::perms::owner_read |
                                   std::filesystem::perms::group_read |
                                   std::filesystem::perms::others_read);
  // 0777 without 0002 and 0200 is 0575. The child is refused as one of the others when the tests
  // run as root, and as the owner when they do not.
  std::filesystem::permissions(tree_.Path("geschlossen"),
                               std::filesystem::perms::all & ~std::filesystem::perms::others_write &
                                   ~std::filesystem::perms::owner_write);
  const CannotCreateCase cases[] = {
      {"folder missing", "fehlt/Verzeichnis.txt", "Datei oder Verzeichnis nicht gefunden"},
      {"folder at the path", "ordner", "Ist ein Verzeichnis"},
      {"read-only file", "schreibgeschuetzt.txt", "Zugriff verweigert"},
      {"read-only folder", "geschlossen/Verzeichnis.txt", "Zugriff verweigert"},
  };
  for (const CannotCreateCase& c : cases) {
    const std::string path = tree_.Path(c.path);
    EXPECT_EQ(ErrorInChild([&] { SaveLogFile(fs_, path, {"a"}); }),
              "Datei \"" + path + "\" kann nicht erstellt werden. " + c.reason)
        << c.name;
  }
  EXPECT_EQ(ReadBytes(tree_.Path("schreibgeschuetzt.txt")), "alt");
  EXPECT_TRUE(std::filesystem::is_directory(tree_.Path("ordner/inhalt")));
  EXPECT_TRUE(std::filesystem::is_empty(tree_.Path("geschlossen")));
  EXPECT_FALSE(std::filesystem::exists(tree_.Path("fehlt")));
}

TEST_F(LogFileTest, FullDiskRaisesAWriteErrorAndKeepsTheOldFile) {
  const std::string path = tree_.File("Verzeichnis.txt", "alt");
  std::filesystem::permissions(path, std::filesystem::perms::all);
  // Each entry takes 80 + 2 bytes, so the log has 8,200 bytes, far beyond the limit of 1,024.
  const std::vector<std::string> entries(100, std::string(80, 'x'));
  // A file size limit of 1 KiB fails the write as a full disk does, without a disk to fill.
  const auto limitFileSize = [] {
    ::signal(SIGXFSZ, SIG_IGN);
    // With SIGXFSZ ignored, a write past the limit returns an error instead of killing the child.
    // The limit holds for files, not for pipes, so the message still gets out.
    const rlimit limit{1024, 1024};
    ::setrlimit(RLIMIT_FSIZE, &limit);
  };
  EXPECT_EQ(ErrorInChild([&] { SaveLogFile(fs_, path, entries); }, limitFileSize),
            "Stream-Schreibfehler");
  EXPECT_EQ(ReadBytes(path), "alt");
  EXPECT_EQ(Names(tree_.Root()), std::vector<std::string>{"Verzeichnis.txt"});
}

}  // namespace
}  // namespace tallisk

/*
 * Runs the count command from its arguments to its exit status, output and error text, on small
 * folder trees built for the tests. RunTool carries most of the runs, and the results are largely
 * compared as whole texts. File systems that fail at a chosen path stand in for unreadable files
 * and closed folders, and further tests repeat this with real permissions. A usage error must
 * leave the output empty, while a run that breaks off keeps what it has printed. The last test
 * starts the program itself as a child process under a limited address space.
 */
#include "app/count_command.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "app/fd_output_buffer.h"
#include "app/run_tool.h"
#include "app/structured_reader.h"
#include "core/text/OrvoTools.h"
#include "platform/io_error.h"
#include "platform/posix_file_system.h"
#include "support/faulty_file_system.h"
#include "support/hooked_file_system.h"
#include "support/temp_tree.h"

namespace tallisk {
namespace {

using testing::FileRecords;
using Result = testing::ToolResult;
using testing::RunTool;

TEST(CountCommandTest, CountsWithTheOptionsGiven) {
  testing::TempTree tree;
  tree.File("a.cpp", "// c\n\nx = 1; /* y */\n");
  tree.File("b.h", "CLASS\n");
  tree.File("sub/c.cpp", "{\n");
  const Result r = RunTool({"-t", "*.cpp", "--no-recurse", "--no-blank-lines", "--no-comment-lines",
                            "-c", "line", "-c", "/*", "-s", "x", tree.Root()});
  EXPECT_EQ(r.status, kExitOk);
  EXPECT_EQ(r.err, "");
  // The header joins the directory as typed and the mask without a slash between them; the slash
  // appears only if the user typed one.
  EXPECT_EQ(r.out, "Suche " + tree.Root() + "*.cpp\n\n" + tree.Path("a.cpp") +
                       " (1 Zeilen, 21.00 Byte, 14 Zeichen)\n" + std::string(65, '_') +
                       "\nZusammenfassung:\n\n1 Zeilen gesamt\n14 Zeichen gesamt\n"
                       "21.00 Byte gesamt\n1 Dateien gesamt\n1 Kommentare gesamt\n\n"
                       "Die Zeichenfolge \"x\" wurde 1 mal gezählt!\n");
}

TEST(CountCommandTest, DefaultsToCppThenHInTheCurrentDirectory) {
  testing::TempTree tree;
  tree.File("a.cpp", "x\n");
  tree.File("b.h", "y\n");
  tree.File("sub/c.cpp", "{\n");
  // The working directory belongs to the whole process. It is noted first and restored right after
  // the run, before the checks, so that later tests do not start inside a temporary tree.
  const std::string before = std::filesystem::current_path().string();
  ASSERT_EQ(chdir(tree.Root().c_str()), 0);
  const Result r = RunTool({});
  ASSERT_EQ(chdir(before.c_str()), 0);
  EXPECT_EQ(r.status, kExitOk);
  // The current directory ends in "/", so the headers read as the window's would.
  EXPECT_EQ(r.out.rfind("Suche " + tree.Root() + "/*.cpp\n\n" + tree.Path("a.cpp") + " (", 0), 0u)
      << r.out;
  EXPECT_NE(r.out.find(tree.Path("sub/c.cpp")), std::string::npos);
  EXPECT_NE(r.out.find("Suche " + tree.Root() + "/*.h\n"), std::string::npos);
  // The three are a.cpp, sub/c.cpp, which is found because subfolders are walked by default, and
  // b.h from the second mask.
  EXPECT_NE(r.out.find("3 Dateien gesamt\n"), std::string::npos);
}

TEST(CountCommandTest, JoinWritesTheFileAndPrintsItsLog) {
  testing::TempTree tree;
  tree.File("in/a.cpp", "a\nb");
  const Result r = RunTool({"--join", tree.Path("out.txt"), "-t", "*.cpp", tree.Path("in")});
  EXPECT_EQ(r.status, kExitOk);
  // Lines are written with CR LF whatever they ended with before, and the last line gets an ending
  // although the input had none.
  EXPECT_EQ(testing::ReadBytes(tree.Path("out.txt")), "a\r\nb\r\n");
  EXPECT_EQ(r.out, "Suche " + tree.Path("in") + "*.cpp\n\n" + tree.Path("in/a.cpp") + "\n" +
                       std::string(65, '_') + "\n");
}

// The output b.txt also matches "*.txt", so the join meets its own target as an input. a.txt has
// been logged by then; the run breaks off at b.txt, and the log therefore lacks the closing rule
// of underscores.
TEST(CountCommandTest, InputOutputErrorKeepsTheLogSoFarAndExitsWithOne) {
  testing::TempTree tree;
  tree.File("a.txt", "a\n");
  tree.File("b.txt", "kept\n");
  const Result r = RunTool({"--join", tree.Path("b.txt"), "-t", "*.txt", tree.Root()});
  EXPECT_EQ(r.status, kExitError);
  EXPECT_EQ(r.out, "Suche " + tree.Root() + "*.txt\n\n" + tree.Path("a.txt") + "\n");
  EXPECT_EQ(r.err, "tallisk-count: " + tree.Path("b.txt") + ": I/O error 32.\n");
  // The chosen output is replaced only by a join that succeeds.
  EXPECT_EQ(testing::ReadBytes(tree.Path("b.txt")), "kept\n");
}

// The first list names its type so that the loop can deduce the element type; the bare braces
// after it could not supply one. The cases stand for the kinds of refusal whose messages the
// parser's own tests check in full.
TEST(CountCommandTest, BadUsageExitsWithTwo) {
  for (const std::vector<std::string>& args : {std::vector<std::string>{"-c", "hash"},
                                               {"--bogus"},
                                               {"--join", "x", "a", "b"},
                                               {"-t"},
                                               {"--no-recurse=3"},
                                               {"--format", "xml"},
                                               {"-j", "-1"},
                                               {""},
                                               {"-t", "*.cpp", "--", ""}}) {
    const Result r = RunTool(args);
    EXPECT_EQ(r.status, kExitUsage) << args[0] << r.err;
    EXPECT_EQ(r.out, "");
    // One line saying what is wrong, one pointing to the help.
    const std::vector<std::string> lines = testing::TextLines(r.err);
    // An ASSERT, because the next checks index both lines.
    ASSERT_EQ(lines.size(), 2u) << r.err;
    // Searching backwards from position 0 can match only at the start, so this asks whether the
    // line begins with the program's name.
    EXPECT_EQ(lines[0].rfind("tallisk-count: ", 0), 0u) << r.err;
    EXPECT_EQ(lines[1], "Try 'tallisk-count --help' for more information.");
  }
}

TEST(CountCommandTest, HelpAndVersion) {
  // The version is spelled out here, so raising it means changing this line as well.
  EXPECT_EQ(RunTool({"--version"}).out, "1.3\n");
  const Result help = RunTool({"--help"});
  EXPECT_EQ(help.status, kExitOk);
  EXPECT_NE(help.out.find("--join"), std::string::npos);
}

// The tree of the tests above, with a name that needs quoting and a second mask that finds
// a file again. Comments "//", hits for "x".
TEST(CountCommandTest, NastyNamesComeBackByteForByte) {
  testing::TempTree tree;
  // The folder itself has a comma, quotes and a byte that is not valid UTF-8 in its name, so each
  // path in the output carries them even when the file name is plain.
  const std::string dir = tree.Dir("dir, \"\xff\"");
  const std::vector<std::string> names = {
      "comma,name.txt",       "quote\"name.txt",  "\"quoted\".txt",  "line\nfeed.txt",
      "carriage\rreturn.txt", "crlf\r\nname.txt", "tab\tname.txt",   "-dash.txt",
      "=SUM(1+1).txt",        "+plus.txt",        "@at.txt",         "latin1-\xe4\xf6.txt",
      "umlaut-\xc3\xa4.txt",  "space name .txt",  "back\\slash.txt", "ctrl\x01\x1f.txt"};
  for (const std::string& name : names) tree.File("dir, \"\xff\"/" + name, "x\n");
  const std::string latin1Mask = "*\xe4\xf6.txt";

  // The 16 names give 17 records: one each under "*.txt" and a second for the Latin-1 name, which
  // the other mask finds again. Mask and path are compared in hex, so that spaces and line feeds
  // in a name cannot be taken for the ends of fields or records.
  std::vector<std::string> expected;
  for (const std::string& name : names) {
    expected.push_back(testing::Hex("*.txt") + " " + testing::Hex(dir + "/" + name));
  }
  expected.push_back(testing::Hex(latin1Mask) + " " + testing::Hex(dir + "/latin1-\xe4\xf6.txt"));
  // Both lists are sorted before they are compared, so the order of the records is no part of this
  // test.
  std::sort(expected.begin(), expected.end());

  for (const char* format : {"csv", "json"}) {
    SCOPED_TRACE(format);
    const Result r = RunTool({"--format", format, "-t", "*.txt", "-t", latin1Mask, dir});
    ASSERT_EQ(r.status, kExitOk) << r.err;
    const std::optional<std::string> read = testing::ReadStructured(format, r.out);
    ASSERT_TRUE(read) << r.out;
    std::vector<std::string> found;
    for (const std::string& record : FileRecords(*read)) {
      // Cuts the record at its second space, which keeps mask and path and drops the counts behind
      // them.
      found.push_back(record.substr(0, record.find(' ', record.find(' ') + 1)));
    }
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, expected);
    if (std::string(format) == "json") {
      EXPECT_EQ(testing::TextLines(*read).front(), "directory " + testing::Hex(dir));
      EXPECT_EQ(testing::TextLines(*read)[1],
                "types " + testing::Hex("*.txt") + " " + testing::Hex(latin1Mask));
      // Python's parser has to accept the JSON too, so the test does not rest on its own reader
      // alone. The output goes into a second tree, away from the folder with quotes in its name,
      // because its path is put between single quotes for the shell.
      testing::TempTree scratch;
      EXPECT_TRUE(testing::Capture("python3 -m json.tool '" + scratch.File("out.json", r.out) +
                                   "' >/dev/null"));
    }
  }
}

// The name "build" shuts out the folder with b.cpp in it as well as the file src/build, although a
// -t mask asks for that name. "*_TEST.cpp" removes a_test.cpp and src/c_test.cpp, so case does not
// matter. The two files left are empty, hence the zeros.
TEST(CountCommandTest, ExcludedNamesArePassedOverFilesAndFoldersAlike) {
  testing::TempTree tree;
  tree.Build({"build", "src"},
             {"a.cpp", "a_test.cpp", "build/b.cpp", "src/c.cpp", "src/build", "src/c_test.cpp"});
  const Result r = RunTool({"--format", "csv", "-t", "*.cpp", "-t", "build", "--exclude", "build",
                            "--exclude", "*_TEST.cpp", tree.Root()});
  EXPECT_EQ(r.status, kExitOk);
  EXPECT_EQ(r.out, "type,path,lines,chars,bytes,comments,hits,blanks\n*.cpp," + tree.Path("a.cpp") +
                       ",0,0,0,0,0,0\n*.cpp," + tree.Path("src/c.cpp") + ",0,0,0,0,0,0\n");
}

TEST(CountCommandTest, JobsGiveTheSameReport) {
  testing::TempTree tree;
  // File i holds i line feeds, so the 40 files differ in their counts and a result credited to the
  // wrong file would show in the report. They are spread over four folders, and the output must
  // match that of one job byte for byte.
  for (int i = 0; i < 40; ++i)
    tree.File("d" + std::to_string(i % 4) + "/f" + std::to_string(i) + ".cpp",
              std::string(i, '\n'));
  const Result one = RunTool({"-j", "1", tree.Root()});
  EXPECT_EQ(one.status, kExitOk);
  EXPECT_EQ(RunTool({"-j", "4", tree.Root()}).out, one.out);
  EXPECT_EQ(RunTool({"--jobs", "0", tree.Root()}).out, one.out);
}

TEST(CountCommandTest, ADirectoryThatCannotBeWalkedIsAUsageErrorNamingIt) {
  testing::TempTree tree;
  const std::string file = tree.File("a.cpp", "x\n");
  struct Case {
    std::string directory;
    std::string reason;
  };
  // Three ways to fail: nothing there, a regular file with a slash behind it, and a device. The
  // message repeats the directory as typed, slash included.
  for (const Case& c :
       {Case{tree.Path("missing"), "No such file or directory"},
        Case{file + "/", "Not a directory"}, Case{"/dev/null", "Not a directory"}}) {
    for (const char* format : {"report", "csv", "json"}) {
      // Nothing is printed, also when a good path comes first.
      const Result r = RunTool({"--format", format, tree.Root(), c.directory});
      EXPECT_EQ(r.status, kExitUsage);
      EXPECT_EQ(r.out, "");
      EXPECT_EQ(r.err, "tallisk-count: " + c.directory + ": " + c.reason + ".\n");
    }
  }
}

TEST(CountCommandTest, KeepGoingNamesTheUnreadableFileAndCountsTheRest) {
  testing::TempTree tree;
  tree.File("a.cpp", "a\n");
  const std::string b = tree.File("b.cpp", "b\n");
  tree.File("c.cpp", "c\n");
  // Lets the reading of b.cpp fail with error 5, which the run reports as "File access denied".
  testing::FaultyFileSystem fs(b, 5);
  const Result r = RunTool({"--keep-going", "-t", "*.cpp", tree.Root()}, fs);
  EXPECT_EQ(r.status, kExitError);
  EXPECT_EQ(r.err, "tallisk-count: " + b + ": File access denied.\n");
  // b.cpp is missing from the list and from the totals: two files of 2 bytes make 4. Sizes are
  // padded to five places, which puts a blank before 2.00 but not before 21.00.
  EXPECT_EQ(r.out, "Suche " + tree.Root() + "*.cpp\n\n" + tree.Path("a.cpp") +
                       " (1 Zeilen,  2.00 Byte, 1 Zeichen)\n" + tree.Path("c.cpp") +
                       " (1 Zeilen,  2.00 Byte, 1 Zeichen)\n" + std::string(65, '_') +
                       "\nZusammenfassung:\n\n2 Zeilen gesamt\n2 Zeichen gesamt\n"
                       " 4.00 Byte gesamt\n2 Dateien gesamt\n0 Kommentare gesamt\n");

  const Result json = RunTool({"--keep-going", "--format", "json", "-t", "*.cpp", tree.Root()}, fs);
  EXPECT_EQ(json.status, kExitError);
  EXPECT_EQ(json.err, r.err);
  EXPECT_NE(json.out.find("\"totals\": {\"files\":2,"), std::string::npos) << json.out;
}

// A file two types admit is read once: its error is named once, with its text, and the second
// type reports the file no more than the first.
TEST(CountCommandTest, KeepGoingNamesAFileTwoTypesAdmitOnce) {
  testing::TempTree tree;
  tree.File("ur/a.cpp", "a\n");
  const std::string secret = tree.File("ur/secret.cpp", "s\n");
  testing::FaultyFileSystem fs(secret, 5);
  // Run with one job and with four, since the message must come once however the files are shared
  // out. The mask "s*" admits only secret.cpp, which "*.cpp" admits too.
  for (const char* jobs : {"1", "4"}) {
    const Result r =
        RunTool({"--keep-going", "-j", jobs, "-t", "*.cpp", "-t", "s*", tree.Root()}, fs);
    EXPECT_EQ(r.status, kExitError);
    EXPECT_EQ(r.err, "tallisk-count: " + secret + ": File access denied.\n");
    // The name belongs in the error text alone; the report must not mention the file under either
    // type.
    EXPECT_EQ(r.out.find("secret"), std::string::npos) << r.out;
  }
}

TEST(CountCommandTest, WithoutKeepGoingTheFirstUnreadableFileEndsTheRun) {
  testing::TempTree tree;
  tree.File("a.cpp", "a\n");
  const std::string b = tree.File("b.cpp", "b\n");
  tree.File("c.cpp", "c\n");
  testing::FaultyFileSystem fs(b, 5);
  const Result r = RunTool({"-t", "*.cpp", tree.Root()}, fs);
  EXPECT_EQ(r.status, kExitError);
  EXPECT_EQ(r.err, "tallisk-count: " + b + ": File access denied.\n");
  // The output ends after the line for a.cpp: c.cpp, the closing rule and the summary are missing,
  // which tells a broken-off run from one with --keep-going.
  EXPECT_EQ(r.out, "Suche " + tree.Root() + "*.cpp\n\n" + tree.Path("a.cpp") +
                       " (1 Zeilen,  2.00 Byte, 1 Zeichen)\n");
}

// The window passes a folder it may not enter over silently; the command line says so and
// ends with status 1, its report unchanged. Every type walks the tree, the message comes once.
TEST(CountCommandTest, AFolderThatMayNotBeEnteredIsNamedAndTheRunGoesOn) {
  testing::TempTree tree;
  tree.File("a.cpp", "a\n");
  tree.File("sub/b.cpp", "b\n");
  tree.File("z/c.h", "c\n");
  testing::HookedFileSystem fs;
  // The hook compares the whole path, and folders arrive here with a slash at the end; without it
  // the comparison would not match and nothing would fail.
  fs.beforeOpenDirectory = [&tree](const std::string& path) {
    if (path == tree.Path("sub/")) throw IoError::FromErrno(EACCES);
  };
  const Result r = RunTool({tree.Root()}, fs);
  EXPECT_EQ(r.status, kExitError);
  EXPECT_EQ(r.err, "tallisk-count: " + tree.Path("sub/") + ": File access denied.\n");
  // sub/b.cpp is left out without a word in the report. Both types, "*.cpp" and "*.h", meet the
  // closed folder, yet the error text above holds a single line.
  EXPECT_EQ(r.out, "Suche " + tree.Root() + "*.cpp\n\n" + tree.Path("a.cpp") +
                       " (1 Zeilen,  2.00 Byte, 1 Zeichen)\n" + std::string(65, '_') + "\nSuche " +
                       tree.Root() + "*.h\n\n" + tree.Path("z/c.h") +
                       " (1 Zeilen,  2.00 Byte, 1 Zeichen)\n" + std::string(65, '_') +
                       "\nZusammenfassung:\n\n2 Zeilen gesamt\n2 Zeichen gesamt\n"
                       " 4.00 Byte gesamt\n2 Dateien gesamt\n0 Kommentare gesamt\n");

  // A join goes on in the same way and still writes its output, although the status is kExitError:
  // first a.cpp, then z/c.h from the second type.
  const Result join = RunTool({"--join", tree.Path("all.txt"), tree.Root()}, fs);
  EXPECT_EQ(join.status, kExitError);
  EXPECT_EQ(join.err, r.err);
  EXPECT_EQ(testing::ReadBytes(tree.Path("all.txt")), "a\r\nc\r\n");
}

// A closed folder below the start is passed over, but a closed start directory leaves nothing to
// count and is refused like a missing one. The message names it as typed, without the slash that
// the hook sees.
TEST(CountCommandTest, ADirectoryThatMayNotBeEnteredIsAUsageErrorNamingIt) {
  testing::TempTree tree;
  tree.File("a.cpp", "a\n");
  testing::HookedFileSystem fs;
  fs.beforeOpenDirectory = [&tree](const std::string& path) {
    if (path == tree.Root() + "/") throw IoError::FromErrno(EACCES);
  };
  for (const char* format : {"report", "csv", "json"}) {
    const Result r = RunTool({"--format", format, tree.Root()}, fs);
    EXPECT_EQ(r.status, kExitUsage);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "tallisk-count: " + tree.Root() + ": File access denied.\n");
  }
}

// The same with real permissions (not for root, who enters every folder).
TEST(CountCommandTest, FoldersWithoutPermissionAreNamed) {
  if (geteuid() == 0) GTEST_SKIP() << "root enters every folder";
  testing::TempTree tree;
  tree.File("a.cpp", "a\n");
  const std::string sub = tree.Dir("sub");
  tree.File("sub/b.cpp", "b\n");
  ASSERT_EQ(chmod(sub.c_str(), 0), 0);
  const Result r = RunTool({"--format", "csv", tree.Root()});
  EXPECT_EQ(r.status, kExitError);
  EXPECT_EQ(r.err, "tallisk-count: " + sub + "/: File access denied.\n");
  // The same folder, now given as the start directory, changes the outcome from an error with a
  // report to a usage error without one.
  const Result top = RunTool({sub});
  EXPECT_EQ(top.status, kExitUsage);
  EXPECT_EQ(top.out, "");
  // Gives the permissions back, because the file inside cannot be deleted by an ordinary user
  // while the folder is closed.
  chmod(sub.c_str(), 0755);
}

// The same through the real file system, where permissions stop reading (not for root).
TEST(CountCommandTest, KeepGoingPassesOverAFileWithoutReadPermission) {
  if (geteuid() == 0) GTEST_SKIP() << "root reads every file";
  testing::TempTree tree;
  tree.File("a.cpp", "a\n");
  const std::string b = tree.File("b.cpp", "b\n");
  // Mode 0 takes away reading, but the folder can still be listed, so b.cpp is found and fails
  // only when it is opened.
  ASSERT_EQ(chmod(b.c_str(), 0), 0);
  const Result r = RunTool({"--keep-going", "--format", "csv", "-t", "*.cpp", tree.Root()});
  EXPECT_EQ(r.status, kExitError);
  EXPECT_EQ(r.err, "tallisk-count: " + b + ": File access denied.\n");
  EXPECT_EQ(r.out, "type,path,lines,chars,bytes,comments,hits,blanks\n*.cpp," + tree.Path("a.cpp") +
                       ",1,1,2,0,0,0\n");
}

TEST(CountCommandTest, AFailedWriteOfTheOutputEndsTheRunWithItsReason) {
  // Writes to /dev/full fail with ENOSPC, which gives a full disk without filling one.
  const int fd = open("/dev/full", O_WRONLY);
  if (fd < 0) GTEST_SKIP() << "no /dev/full";
  testing::TempTree tree;
  tree.File("a.cpp", "a\n");
  for (const char* format : {"report", "csv", "json"}) {
    // Buffer and stream are made anew for each format, since a stream that has failed stays failed
    // and would spoil the next round. The name given here is the one the message has to show.
    FdOutputBuffer buffer(fd, "standard output");
    std::ostream out(&buffer);
    std::ostringstream err;
    const std::vector<const char*> argv = {"tallisk-count", "--format", format,
                                           tree.Root().c_str()};
    EXPECT_EQ(RunCountCommand(4, argv.data(), out, err), kExitError);
    EXPECT_EQ(err.str(), "tallisk-count: standard output: Disk full.\n");
  }
  close(fd);
}

// Under a small address space a count at many threads starts the threads it can and, where
// an allocation fails, ends with the message and status 1, the output so far written out;
// it never dies of a signal. The counter runs as a program of its own, with a heap of its own.
TEST(CountCommandTest, ASmallAddressSpaceGivesFewerThreadsOrAMessageNeverACrash) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "a sanitizer's shadow memory needs more address space than the test leaves";
#endif
  testing::TempTree tree;
  for (int i = 0; i < 300; ++i) {
    tree.File("d" + std::to_string(i % 7) + "/f" + std::to_string(i) + ".cpp",
              std::string(static_cast<std::size_t>(i % 5), '\n'));
  }
  // d0 is counted once by itself and once more as part of the root, so the output has a second
  // section that can be cut off. The program is named by its path, as execv does not search PATH.
  const std::vector<std::string> args = {TALLISK_COUNT_PROGRAM, "-j",       "15", "--format", "csv",
                                         tree.Path("d0"),       tree.Root()};
  const std::string outPath = tree.Path("out.txt"), errPath = tree.Path("err.txt");
  // The program's status under `megabytes` of address space, 0 for none; -1 for a signal.
  const auto run = [&](std::size_t megabytes) {
    const pid_t child = fork();
    if (child == 0) {
      if (megabytes != 0) {
        // The shift turns MiB into bytes: 4 becomes 4194304. The limit stays in force across execv
        // and so covers the program from its start.
        const rlimit limit{megabytes << 20, megabytes << 20};
        setrlimit(RLIMIT_AS, &limit);
      }
      const int outFd = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      const int errFd = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      if (outFd < 0 || errFd < 0 || dup2(outFd, 1) < 0 || dup2(errFd, 2) < 0) _exit(99);
      std::vector<char*> argv;
      for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
      argv.push_back(nullptr);
      execv(argv[0], argv.data());
      // Reached only when execv fails. _exit ends the child at once, without running the test
      // process's exit handlers or writing its buffered output a second time.
      _exit(98);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child) return 97;
    // Death by a signal gives -1, which fails the test in the loop below, as it is neither kExitOk
    // nor kExitError.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  };
  // The run without a limit supplies the output that the limited ones are measured against, so
  // nothing after it makes sense if it fails.
  ASSERT_EQ(run(0), kExitOk);
  const std::string reference = testing::ReadBytes(outPath);
  for (const std::size_t megabytes : {4u, 8u, 12u, 16u, 24u, 32u, 48u, 64u, 100u}) {
    SCOPED_TRACE(std::to_string(megabytes) + " MiB");
    const int status = run(megabytes);
    const std::string out = testing::ReadBytes(outPath), err = testing::ReadBytes(errPath);
    if (status == kExitOk) {
      // With status 0 the output must be complete, however few threads could be started.
      EXPECT_EQ(out, reference);
      EXPECT_EQ(err, "");
    } else {
      EXPECT_EQ(status, kExitError) << err;
      EXPECT_EQ(err, "tallisk-count: Cannot allocate memory.\n");
      // What was written before the failure must be the beginning of the full output: an empty
      // text passes, a missing or misplaced row in the middle does not. An output longer than the
      // reference fails too, since substr stops at the reference's end.
      EXPECT_EQ(out, reference.substr(0, out.size()));
    }
  }
}

}  // namespace
}  // namespace tallisk

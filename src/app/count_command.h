#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "app/count_arguments.h"
#include "platform/file_system.h"

namespace tallisk {

// Exit statuses of tallisk-count, in one place.
enum ExitStatus : int {
  kExitOk = 0,     // the run finished, nothing was passed over
  kExitError = 1,  // an input/output error ended the run, or --keep-going passed over something
  kExitUsage = 2,  // the arguments were wrong, or DIRECTORY is not a directory
};

// Prints one message line on `err`: the program's name, then `subject` when not empty, then
// `text` as the error box words it.
void PrintCountMessage(std::ostream& err, const std::string& subject, const std::string& text);

// What a count of a revision's tree adds to a count of folders.
class RevisionTargets {
 public:
  virtual ~RevisionTargets() = default;
  // Why `path` cannot be counted in the revision; empty when it can, and then `isFile` tells
  // whether it is a file.
  virtual std::string Problem(const std::string& path, bool& isFile) = 0;
  // Before anything is printed, with the run's options and its folders: throws what ends
  // the run there.
  virtual void Check(const RunOptions& options, const std::vector<std::string>& directories) = 0;
  // After the run: notes on `err`.
  virtual void Finish(std::ostream& err) = 0;
};

// Carries out the count (or join) that `arguments` ask for over `fs`, as RunCountCommand
// does once they are read: the paths are checked, then walked and printed. With `tree`, `fs`
// is a revision's tree, and `tree` checks the paths and adds what a revision needs.
int RunCountOn(const CountArguments& arguments, std::ostream& out, std::ostream& err,
               FileSystem& fs, RevisionTargets* tree);

// Runs tallisk-count with `argv` over `fs`: parses the options, walks the directory and prints
// the run to `out` in the format asked for, as it goes; every message goes to `err`, naming
// the file it is about. A failed write of `out` ends the run like any input/output error.
// Returns the exit status.
int RunCountCommand(int argc, const char* const* argv, std::ostream& out, std::ostream& err,
                    FileSystem& fs);

// RunCountCommand over the real file system.
int RunCountCommand(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

}  // namespace tallisk

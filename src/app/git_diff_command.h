#pragma once

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "app/count_arguments.h"
#include "platform/file_system.h"
#include "platform/git_tree_file_system.h"

namespace tallisk {

// A revision's tree opened for a count or a comparison.
struct RevisionTree {
  std::shared_ptr<GitRepository> repository;
  std::unique_ptr<GitTreeFileSystem> fs;
};

// Opens `revision` of the repository that holds `path` (which need not exist on disk, only
// the folder above it that does), reading what lies outside it through `outside`. Throws
// GitError.
RevisionTree OpenRevision(const std::string& path, const std::string& revision,
                          FileSystem& outside);

// Why `path` cannot be counted in `tree` (outside the repository, not in the revision); empty
// when it can, and then `isFile` tells whether it is a file.
std::string TreePathProblem(GitTreeFileSystem& tree, const std::string& path, bool& isFile);

// In a partial clone, throws GitError (kMissingObject) when a file that a walk of
// `directories` with `options` admits has its blob missing from the store, so that the run
// stops before printing anything. Elsewhere every object a tree names is in the store; one
// lost all the same (a damaged store) raises GitError when it is read.
void CheckObjects(GitTreeFileSystem& tree, const RunOptions& options,
                  const std::vector<std::string>& directories);

// Writes a line on `err` for each submodule that a walk of `tree` met and did not enter.
void NoteSubmodules(const GitTreeFileSystem& tree, std::ostream& err);

// Runs the comparison that `arguments` ask for (--diff) over `fs` (the folders, or the work
// tree against a revision) and prints it to `out`; messages go to `err`. Returns the exit
// status. Throws GitError before printing anything when a revision cannot be read.
int RunDiffCommand(const CountArguments& arguments, std::ostream& out, std::ostream& err,
                   FileSystem& fs);

}  // namespace tallisk

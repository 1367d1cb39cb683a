/*
 * Runs the counts and comparisons that read git by putting a GitTreeFileSystem where the disk's
 * file system would be. RunGitCommand either passes a comparison to RunDiffCommand or opens one
 * revision and counts on its tree. Both check paths and objects first, because a problem must show
 * before the report begins. Submodules are noted last, since the tree knows them only once it has
 * been walked. The RevisionTree objects own the file systems, and everything else here borrows
 * them.
 */
#include "app/git_diff_command.h"

#include <cerrno>
#include <filesystem>
#include <set>

#include "app/count_command.h"
#include "app/diff_printer.h"
#include "app/git_command.h"
#include "app/git_diff_texts.h"
#include "core/diff/diff_run.h"
#include "core/text/OrvoTools.h"
#include "core/walk/trailing_delimiter.h"
#include "core/walk/tree_walk.h"
#include "platform/system_reason.h"

namespace tallisk {
namespace {

namespace texts = git_diff_texts;

// The nearest folder at or above `path` that exists on disk, to look for the repository from.
std::string ExistingFolder(const std::string& path) {
  std::error_code error;
  // The path is made absolute so that the climb can go up to the root, where a path equals its own
  // parent and the loop stops. For "/repo/old/gone.c" with only "/repo" on disk the result is
  // "/repo". If no absolute path can be made, `at` is empty and `path` comes back as given.
  std::filesystem::path at = std::filesystem::absolute(path, error);
  while (!at.empty()) {
    if (std::filesystem::is_directory(at, error)) return at.string();
    if (at == at.parent_path()) break;
    at = at.parent_path();
  }
  return path;
}

// Collects what a walk admits, to check its objects before the run prints anything.
class PathCollector final : public WalkVisitor {
 public:
  void File(const std::shared_ptr<Directory>&, const std::string&, std::string path,
            std::optional<AheadPlace>, bool) override {
    // A set keeps one entry per path, as the same file may be admitted for several file types or
    // from overlapping directories.
    paths.insert(std::move(path));
  }
  // The run itself reports these.
  void DirectoryFailed(IoError) override {}
  void RulePassedOver(IoError) override {}
  std::set<std::string> paths;
};

// Prints each file to the printer and each failure on standard error.
class CommandDiffSink final : public DiffSink {
 public:
  CommandDiffSink(DiffPrinter& printer, std::ostream& out, std::ostream& err)
      : printer_(printer), out_(out), err_(err) {}
  void AddFile(const FileDiffReport& file) override { printer_.AddFile(file); }
  void AddFailure(const IoError& error) override {
    // Flushing first keeps the message behind the output already written when both streams go to
    // the same terminal.
    out_.flush();
    PrintCountMessage(err_, error.path(), error.what());
    // One failure is enough to turn the exit status of the whole comparison into kExitError,
    // though the run goes on.
    passedOver_ = true;
  }
  bool passedOver() const { return passedOver_; }

 private:
  DiffPrinter& printer_;
  std::ostream& out_;
  std::ostream& err_;
  bool passedOver_ = false;
};

// A count's paths checked in a revision's tree, its blobs before the run, its submodules after.
class TreeTargets final : public RevisionTargets {
 public:
  // Only a reference is kept, so the tree must outlive this object.
  explicit TreeTargets(GitTreeFileSystem& tree) : tree_(tree) {}
  std::string Problem(const std::string& path, bool& isFile) override {
    return TreePathProblem(tree_, path, isFile);
  }
  void Check(const RunOptions& options, const std::vector<std::string>& directories) override {
    CheckObjects(tree_, options, directories);
  }
  void Finish(std::ostream& err) override { NoteSubmodules(tree_, err); }

 private:
  GitTreeFileSystem& tree_;
};

}  // namespace

int RunGitCommand(const CountArguments& arguments, int /*argc*/, const char* const* /*argv*/,
                  std::ostream& out, std::ostream& err, FileSystem& fs) {
  // The comparison is chosen first because `revision` is dereferenced further down: a command line
  // without --diff must carry one.
  if (!arguments.diff.empty()) return RunDiffCommand(arguments, out, err, fs);
  const std::string path =
      arguments.paths.empty() ? IncludeTrailingDelimiter(CurrentDir()) : arguments.paths.front();
  // `tree` is declared before `targets` and stays alive through the count, which reads through
  // both.
  const RevisionTree tree = OpenRevision(path, *arguments.revision, fs);
  TreeTargets targets(*tree.fs);
  return RunCountOn(arguments, out, err, *tree.fs, &targets);
}

RevisionTree OpenRevision(const std::string& path, const std::string& revision,
                          FileSystem& outside) {
  RevisionTree tree;
  // The file system gets the same shared repository, so the objects it reads from stay reachable
  // for as long as either holder lives.
  tree.repository = std::make_shared<GitRepository>(ExistingFolder(path));
  const GitObjectId id = tree.repository->TreeOf(revision);
  tree.fs = std::make_unique<GitTreeFileSystem>(tree.repository, id, outside);
  return tree;
}

std::string TreePathProblem(GitTreeFileSystem& tree, const std::string& path, bool& isFile) {
  if (!tree.TreePath(path)) return texts::OutsideRepository();
  // `isFile` is set only from here on; for a path outside the repository it keeps the caller's
  // value.
  isFile = false;
  if (tree.OpenDirectory(IncludeTrailingDelimiter(path))) return {};
  // A trailing slash asks for a folder, so "src/a.c/" is reported as not existing even when
  // "src/a.c" is a file.
  if (!path.ends_with('/') && tree.OpenRead(path)) {
    isFile = true;
    return {};
  }
  return texts::NoSuchPath();
}

void CheckObjects(GitTreeFileSystem& tree, const RunOptions& options,
                  const std::vector<std::string>& directories) {
  if (!tree.repository().IsPartial()) return;
  PathCollector collector;
  for (const std::string& directory : directories) {
    // The options are copied because each walk needs its own directory, while the rest, such as
    // the file types, must match the real run for the same files to be admitted.
    RunOptions walkOptions = options;
    walkOptions.directory = directory;
    TreeWalk walk(tree, walkOptions);
    for (std::size_t type = 0; type < options.fileTypes.size(); ++type) {
      walk.Walk(type, collector);
    }
  }
  for (const std::string& path : collector.paths) {
    // The check stops at the first missing blob in path order.
    if (const std::optional<std::string> missing = tree.MissingBlob(path)) {
      throw GitError(GitError::Kind::kMissingObject, *missing + " (" + path + ")", path);
    }
  }
}

void NoteSubmodules(const GitTreeFileSystem& tree, std::ostream& err) {
  for (const std::string& path : tree.Submodules()) {
    PrintCountMessage(err, path, texts::SubmoduleNote());
  }
}

int RunDiffCommand(const CountArguments& arguments, std::ostream& out, std::ostream& err,
                   FileSystem& fs) {
  const RunOptions& options = arguments.options;
  DiffSide before{&fs, arguments.diff[0]};
  DiffSide after{&fs, arguments.diff.size() > 1 ? arguments.diff[1] : std::string()};
  // These own the file systems that `before` and `after` point to, so they have to live until
  // RunDiff is done. An empty `fs` means that this side is read from disk.
  RevisionTree oldTree, newTree;
  if (arguments.git) {
    if (arguments.paths.size() > 1) {
      PrintCountMessage(err, "", texts::DiffOnePath());
      return kExitUsage;
    }
    const std::string path =
        arguments.paths.empty() ? IncludeTrailingDelimiter(CurrentDir()) : arguments.paths.front();
    oldTree = OpenRevision(path, arguments.diff[0], fs);
    before = {oldTree.fs.get(), path};
    if (arguments.diff.size() > 1) {
      newTree = OpenRevision(path, arguments.diff[1], fs);
      after = {newTree.fs.get(), path};
    } else {
      after = {&fs, path};  // the work tree
    }
    // Against the work tree `newTree` was never opened and is skipped; its side is checked on disk
    // below.
    for (const RevisionTree* tree : {&oldTree, &newTree}) {
      if (!tree->fs) continue;
      bool isFile = false;
      std::string problem = TreePathProblem(*tree->fs, path, isFile);
      // A comparison works on folders, so a path that names a file in the revision is refused with
      // the system's "not a directory" text.
      if (problem.empty() && isFile) problem = SystemReason(ENOTDIR);
      if (!problem.empty()) {
        PrintCountMessage(err, path, problem);
        return kExitUsage;
      }
      CheckObjects(*tree->fs, options, {path});
    }
  }
  for (const DiffSide* side : {&before, &after}) {
    // Sides read from a revision were checked above, so only those on `fs` are left. With --git
    // and one revision that is the work tree, without --git both folders.
    if (side->fs != &fs) continue;
    std::string problem;
    try {
      if (!fs.OpenDirectory(IncludeTrailingDelimiter(side->directory))) {
        // A path that exists but does not open as a folder gets a different reason from one that
        // is not there.
        problem = SystemReason(fs.Exists(side->directory) ? ENOTDIR : ENOENT);
      }
    } catch (const IoError& error) {
      problem = error.what();
    }
    if (!problem.empty()) {
      PrintCountMessage(err, side->directory, problem);
      return kExitUsage;
    }
  }

  const std::unique_ptr<DiffPrinter> printer =
      MakeDiffPrinter(arguments.format, arguments.summaryOnly, out);
  CommandDiffSink sink(*printer, out, err);
  // From here on the report is being printed, so every check that ends in kExitUsage has to stay
  // above. Against the work tree the new side is labelled with its folder, as there is no second
  // revision.
  printer->Begin(arguments.diff[0],
                 arguments.diff.size() > 1 ? arguments.diff[1] : after.directory);
  MoveFinding moves;
  moves.exact = arguments.findRenames;
  if (arguments.findRenames && oldTree.fs && newTree.fs) {
    // Between two revisions git's own detection finds the files moved and changed too.
    const std::string below =
        oldTree.fs->TreePath(IncludeTrailingDelimiter(before.directory)).value_or(std::string());
    for (auto& [from, to] : oldTree.repository->Renames(oldTree.fs->tree(), newTree.fs->tree())) {
      // Git names files from the top of the repository, the comparison from its own folder. With
      // `below` as "src/", a rename of "src/a.c" to "src/lib/b.c" is passed on as "a.c" to
      // "lib/b.c", while one from "doc/a.c" is dropped because one end lies outside.
      if (from.starts_with(below) && to.starts_with(below)) {
        moves.known.emplace_back(from.substr(below.size()), to.substr(below.size()));
      }
    }
  }
  RunDiff(before, after, options, moves, sink);
  printer->End();
  // The report is flushed before the submodule notes go to the other stream, so that they appear
  // after it.
  out.flush();
  for (const RevisionTree* tree : {&oldTree, &newTree}) {
    if (tree->fs) NoteSubmodules(*tree->fs, err);
  }
  return sink.passedOver() ? kExitError : kExitOk;
}

}  // namespace tallisk

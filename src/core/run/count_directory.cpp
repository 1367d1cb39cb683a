/*
 * Translates the callbacks of a tree walk into steps for the count pool. Nothing is counted here:
 * files, reused counts and failures all enter the same pool in the order the walk meets them,
 * which is what lets the results come back in that order.
 */
#include "core/run/count_directory.h"

namespace tallisk {
namespace {

class StepAdder final : public WalkVisitor {
 public:
  StepAdder(CountPool& pool, std::size_t type) : pool_(pool), type_(type) {}

  bool CountsAhead() const override { return true; }

  void File(const std::shared_ptr<Directory>& directory, const std::string& name, std::string path,
            std::optional<AheadPlace> keep, bool repeated) override {
    pool_.Add(FileToCount{FileCount{directory, name, {}, {}, {}, false}, std::move(path), type_,
                          keep, repeated});
  }

  // Counted now, while its directory is open, and reported when its type's turn comes.
  void FileForLater(const std::shared_ptr<Directory>& directory, const std::string& name,
                    AheadPlace keep) override {
    // Carries no path, type or repeated flag; those come with the ReusedCount that names the same
    // place.
    pool_.Add(FileCountedAhead{FileCount{directory, name, {}, {}, {}, false}, keep});
  }

  void CountedFile(std::string path, AheadPlace place, bool repeated) override {
    // Needs no directory or name, since the count is taken from its place and the file is not
    // opened through this step.
    pool_.Add(ReusedCount{std::move(path), type_, place, repeated});
  }

  void DirectoryFailed(IoError error) override { pool_.Add(DirectoryFailure{std::move(error)}); }
  void RulePassedOver(IoError error) override {
    // The flag tells a passed-over rule from a directory that failed, as both share one step type.
    pool_.Add(DirectoryFailure{std::move(error), true});
  }

 private:
  CountPool& pool_;
  std::size_t type_;
};

}  // namespace

void CountDirectory(TreeWalk& walk, std::size_t type, CountPool& pool) {
  StepAdder adder(pool, type);
  walk.Walk(type, adder);
}

}  // namespace tallisk

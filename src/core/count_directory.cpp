/*
 * Turns what a tree walk finds for one type into steps for the count pool, which does the reading.
 * The first step for a file that the walk keeps carries its directory and a place for the numbers;
 * a later one only points to that place.
 */
#include "count_directory.h"

namespace tallisk {
namespace {

class StepAdder final : public WalkVisitor {
 public:
  StepAdder(CountPool& pool, std::size_t type) : pool_(pool), type_(type) {}

  void File(const std::shared_ptr<Directory>& directory, const std::string& name, std::string path,
            KeptCount* kept) override {
    RunStep step;
    step.isFile = true;
    step.path = std::move(path);
    step.type = type_;
    if (kept && kept->counted) {
      step.kept = kept;  // read once already: report those numbers
    } else {
      step.directory = directory;
      step.name = name;
      step.keep = kept;
      // Set when the step is queued, not when it is counted, so that a later type asking for the
      // same file does not have it read again.
      if (kept) kept->counted = true;
    }
    pool_.Add(std::move(step));
  }

  // Counted now, while its directory is open, and reported when its type's turn comes.
  void FileForLater(const std::shared_ptr<Directory>& directory, const std::string& name,
                    KeptCount& kept) override {
    RunStep step;
    step.isFile = true;
    step.silent = true;
    step.directory = directory;
    step.name = name;
    step.keep = &kept;
    kept.counted = true;
    pool_.Add(std::move(step));
  }

  void DirectoryFailed(IoError error) override {
    RunStep step;
    step.failure = std::move(error);
    pool_.Add(std::move(step));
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

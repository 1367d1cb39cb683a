#include "count_directory.h"

namespace tallisk {
namespace {

class StepAdder final : public WalkVisitor {
 public:
  StepAdder(CountPool& pool, std::size_t type) : pool_(pool), type_(type) {}

  void File(const std::shared_ptr<Directory>& directory, const std::string& name,
            std::string path) override {
    RunStep step;
    step.isFile = true;
    step.directory = directory;
    step.name = name;
    step.path = std::move(path);
    step.type = type_;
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

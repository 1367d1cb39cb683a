#include "shell.h"

namespace tallisk {
namespace {

// Used until the program installs the desktop's shell: opens nothing.
class NullShell final : public Shell {
 public:
  int Open(const std::string&, const std::string&) override { return 2; }
};

NullShell nullShell;
Shell* current = &nullShell;

}  // namespace

Shell& CurrentShell() {
  return *current;
}

Shell* InstallShell(Shell* shell) {
  Shell* previous = current == &nullShell ? nullptr : current;
  current = shell ? shell : &nullShell;
  return previous;
}

}  // namespace tallisk

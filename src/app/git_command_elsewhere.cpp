// RunGitCommand for tallisk-count as built for use: libgit2 comes only as a shared library
// with a long chain of others, whose loading would slow every start, so the few runs that read
// git are handed to tallisk-count-git, which links it.
#include <vector>

#include "app/count_command.h"
#include "app/git_command.h"
#include "platform/sibling_program.h"
#include "platform/system_reason.h"

namespace tallisk {

int RunGitCommand(const CountArguments& /*arguments*/, int argc, const char* const* argv,
                  std::ostream& out, std::ostream& err, FileSystem& /*fs*/) {
  out.flush();
  std::vector<const char*> args(argv, argv + argc);
  args.push_back(nullptr);
  const int error = ExecSibling("tallisk-count-git", TALLISK_GIT_COUNTER_FOLDER, args.data());
  PrintCountMessage(err, "tallisk-count-git", SystemReason(error));
  return kExitUsage;
}

}  // namespace tallisk

#include "app/diff_states.h"

#include <algorithm>
#include <cstddef>

#include "app/count_arguments.h"
#include "app/messages.h"

namespace tallisk {
namespace {

// Whether `arg` gives the option --diff.
bool IsDiff(std::string_view arg) {
  return arg == "--diff" || arg.starts_with("--diff=");
}

}  // namespace

void RejectRepeatedDiff(int argc, const char* const* argv) {
  for (int i = 1, seen = 0; i < argc && std::string_view(argv[i]) != "--"; ++i) {
    if (IsDiff(argv[i]) && ++seen > 1) {
      throw UsageError(Tr("--diff is given once: --diff OLD [NEW]"));
    }
  }
}

void TakeDiffStates(int argc, const char* const* argv, const std::vector<ReadAs>& order, bool git,
                    std::vector<std::string>& diff, std::vector<std::string>& paths) {
  int at = 1;
  while (at < argc && !IsDiff(argv[at])) ++at;
  // The parser gives a bare --diff one empty value, as it gives "--diff ''".
  if (at < argc && std::string_view(argv[at]) == "--diff" &&
      (at + 1 == argc || *argv[at + 1] != '\0') && diff.size() == 1 && diff[0].empty()) {
    diff.clear();
  }
  std::size_t afterSeparator = 0;
  for (int i = argc - 1; i > 0 && std::string_view(argv[i]) != "--"; --i) ++afterSeparator;
  if (afterSeparator == static_cast<std::size_t>(argc - 1)) afterSeparator = 0;  // no "--"
  const std::size_t free = paths.size() - std::min(afterSeparator, paths.size());
  const bool bare = diff.empty();
  std::vector<std::size_t> taken;  // indices into paths
  std::size_t path = 0;            // paths's index of the next PATH in the order read
  bool afterDiff = false, running = false;
  for (const ReadAs read : order) {
    if (read != ReadAs::kPath) {
      afterDiff = afterDiff || read == ReadAs::kDiff;
      // With --git only the first run of words after a bare --diff is OLD and NEW.
      if (running && git) break;
      continue;
    }
    if (afterDiff && path < free && diff.size() + taken.size() < 2 && (bare || !git)) {
      taken.push_back(path);
      running = true;
    } else if (running && git) {
      break;
    }
    ++path;
  }
  for (const std::size_t i : taken) diff.push_back(paths[i]);
  for (auto it = taken.rbegin(); it != taken.rend(); ++it) {
    paths.erase(paths.begin() + static_cast<std::ptrdiff_t>(*it));
  }
}

}  // namespace tallisk

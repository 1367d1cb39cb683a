#include "line_diff.h"

#include <git2.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace tallisk {
namespace {

int TakeHunk(const git_diff_delta* /*delta*/, const git_diff_hunk* hunk, void* payload) {
  static_cast<std::vector<LineHunk>*>(payload)->push_back(
      LineHunk{hunk->old_start, hunk->old_lines, hunk->new_start, hunk->new_lines});
  return 0;
}

}  // namespace

std::vector<LineHunk> DiffLines(std::string_view before, std::string_view after) {
  // libgit2 keeps a count of its users; a diff of buffers needs it set up like any call.
  static const int initialised = git_libgit2_init();
  (void)initialised;
  git_diff_options options;
  git_diff_options_init(&options, GIT_DIFF_OPTIONS_VERSION);
  options.context_lines = 0;
  options.interhunk_lines = 0;
  // git's defaults: the indent heuristic (diff.indentHeuristic) and, as the caller judges
  // binary files by git's own rule, every buffer read as text.
  options.flags = GIT_DIFF_INDENT_HEURISTIC | GIT_DIFF_FORCE_TEXT;
  std::vector<LineHunk> hunks;
  if (git_diff_buffers(before.empty() ? "" : before.data(), before.size(), nullptr,
                       after.empty() ? "" : after.data(), after.size(), nullptr, &options, nullptr,
                       nullptr, &TakeHunk, nullptr, &hunks) != 0) {
    const git_error* error = git_error_last();
    throw std::runtime_error(error && error->message ? error->message : "git_diff_buffers");
  }
  return hunks;
}

bool LooksBinary(std::string_view bytes) noexcept {
  const std::size_t checked = std::min<std::size_t>(bytes.size(), 8000);
  return std::memchr(bytes.data(), '\0', checked) != nullptr;
}

}  // namespace tallisk

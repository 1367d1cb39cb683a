// Compares two arbitrary texts as --diff compares a file's two states, in a language the first
// byte picks (or none), and checks that every line of each state is accounted for once: the
// new state's lines are the same, modified and added ones, the old state's the same, modified
// and removed ones, and the new state's kinds are those its own judging gives. The input is
// the language byte, then the old text and the new one, split at the first "\xff\xfe\xfd".
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/diff/file_diff.h"
#include "core/syntax/language.h"
#include "core/syntax/line_kind_list.h"

namespace {

std::int64_t Total(const tallisk::LineKinds& kinds) {
  return kinds.Code + kinds.Comments + kinds.Blanks;
}

tallisk::LineKinds KindsOf(const std::string& list) {
  tallisk::LineKinds kinds;
  for (const char kind : list) {
    if (kind == 'c') ++kinds.Code;
    if (kind == 'm') ++kinds.Comments;
    if (kind == 'b') ++kinds.Blanks;
  }
  return kinds;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const auto languages = tallisk::Languages();
  const tallisk::Language* language = data[0] < languages.size() ? &languages[data[0]] : nullptr;
  const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::size_t split = rest.find("\xff\xfe\xfd");
  const std::string_view before = rest.substr(0, split);
  const std::string_view after = split == std::string_view::npos ? "" : rest.substr(split + 3);

  const tallisk::FileChange change = tallisk::CompareFile(before, after, language);
  if (change.binary) return 0;
  const std::string newKinds = tallisk::LineKindList(after, language);
  const std::string oldKinds = tallisk::LineKindList(before, language);
  const tallisk::LineChanges& lines = change.lines;
  tallisk::LineKinds newLines = lines.same;
  newLines += lines.modified;
  newLines += lines.added;
  if (!(newLines == KindsOf(newKinds))) std::abort();
  if (Total(lines.same) + Total(lines.modified) + Total(lines.removed) !=
      static_cast<std::int64_t>(oldKinds.size())) {
    std::abort();
  }
  if ((change.state == tallisk::DiffState::kSame) != (before == after)) std::abort();
  return 0;
}

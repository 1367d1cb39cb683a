#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tallisk {

// What the parser took a word of the command line for, in the order it read them.
enum class ReadAs : std::uint8_t { kPath, kDiff, kOther };

// Throws UsageError where --diff is given more than once before "--": the parser would take
// the second as more values of the first.
void RejectRepeatedDiff(int argc, const char* const* argv);

// Moves the words that are --diff's OLD and NEW from `paths` to `diff` (which holds what the
// parser gave --diff itself, a bare --diff's one empty value among it), `order` telling how
// the parser read each word of `argv`. Where --diff is followed by an option (--diff
// --find-renames A B), OLD and NEW are the first words after it that no option takes; without
// `git`, where no PATH may stand, every such word after --diff fills them (--diff A --summary
// B). With `git` a word after OLD and an option stays a PATH (--git --diff HEAD --format csv
// src/), and a word after "--" always does.
void TakeDiffStates(int argc, const char* const* argv, const std::vector<ReadAs>& order, bool git,
                    std::vector<std::string>& diff, std::vector<std::string>& paths);

}  // namespace tallisk

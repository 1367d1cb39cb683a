#pragma once

#include <string>
#include <string_view>

#include "core/model/count_options.h"
#include "core/model/count_stats.h"
#include "core/model/file_language.h"
#include "core/run/count_scratch.h"
#include "core/run/part_sharer.h"
#include "core/syntax/language.h"
#include "platform/file_system.h"

namespace tallisk {

// Counts the open `file` as lines, adding to `stats` (Size is left as it is): its lines,
// characters, comment lines and lines holding CountOptions::search (A to Z case-folded). With a
// `language`, its lines are also judged by that language's syntax: Code, Comments and Blanks
// come from there, and the file is read as one stream, as its lines depend on those before.
// Works in `scratch` where given (a counting thread's), else in room of its own; a large file is
// shared among the threads of `sharer` where given. Throws IoError when a read fails.
void CountStream(InputFile& file, const CountOptions& options, TCountStats& stats,
                 const Language* language = nullptr, CountScratch* scratch = nullptr,
                 PartSharer* sharer = nullptr);

// What CountDetected did with a file.
struct DetectedCount {
  FileLanguage language;
  bool leftOut = false;  // not counted: `stats` is as it was
};

// Counts the open `file` named `name` as CountStream does, judged by the language that
// DetectLanguage finds from its name and its first block (read once, for both), or by
// options.forcedLanguage; a file of none is counted by its lines alone. With
// options.languagesOnly a file of no language, and with options.skipGenerated a generated one,
// is left out: read no further than its first block, `stats` left as it is. Throws IoError when
// a read fails.
DetectedCount CountDetected(InputFile& file, std::string_view name, const CountOptions& options,
                            TCountStats& stats, CountScratch* scratch = nullptr,
                            PartSharer* sharer = nullptr);

}  // namespace tallisk

#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/model/count_options.h"
#include "core/model/count_stats.h"
#include "core/run/count_file.h"
#include "platform/file_system.h"

namespace tallisk::testing {

// Counts the file at `path` as a run counts it: sets every field of `stats` to 0, then adds what
// CountStream finds. A missing file, a directory or any other non-regular file leaves all zeros.
// Returns stats.Lines; throws IoError when the file exists but cannot be opened or read.
inline std::int64_t CountFile(FileSystem& fs, const std::string& path, const CountOptions& options,
                              TCountStats& stats) {
  stats = TCountStats{};
  const std::unique_ptr<InputFile> file = fs.OpenRead(path);
  if (!file) return 0;
  CountStream(*file, options, stats);
  return stats.Lines;
}

}  // namespace tallisk::testing

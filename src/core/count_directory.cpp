#include "count_directory.h"

#include "OrvoTools.h"
#include "count_file.h"
#include "platform/mask_match.h"
#include "trailing_delimiter.h"

namespace tallisk {
namespace {

std::string Grouped(std::int64_t number) {
  return GroupThousands(std::to_string(number));
}

bool Excluded(const RunOptions& options, const std::string& name) {
  for (const std::string& pattern : options.excludes) {
    if (MaskMatches(pattern, name)) return true;
  }
  return false;
}

}  // namespace

void CountDirectory(FileSystem& fs, ReportSink& sink, const RunOptions& options,
                    const std::string& directory, const std::string& mask,
                    const std::string& searchText, TCountStats& totals) {
  const std::string base = IncludeTrailingDelimiter(directory);
  for (const DirEntry& entry : fs.ListFiles(base, mask)) {
    if (entry.name.size() <= 2 || Excluded(options, entry.name)) continue;
    const std::string path = base + entry.name;
    TCountStats file;
    try {
      CountFile(fs, path, searchText, options.count, file);
    } catch (IoError& error) {
      error.SetPath(path);
      if (!options.keepGoing) throw;
      sink.AddFailure(error);
      continue;
    }
    file.Size = entry.size;

    totals.SearchHits += file.SearchHits;
    totals.Chars += file.Chars;
    totals.Lines += file.Lines;
    totals.Size += file.Size;
    totals.Comments += file.Comments;
    totals.Files += 1;

    const std::string lines = Grouped(file.Lines);
    const std::string size = FormatFileSize(file.Size);
    const std::string chars = Grouped(file.Chars);
    sink.AddLogEntry(ShortenPath(path, 60) + " (" + lines + " Zeilen, " + size + ", " + chars +
                     " Zeichen)");
    sink.AddResultRow(ResultRow{path, lines, size, chars, Grouped(file.SearchHits)});
    sink.AddFile(FileReport{mask, path, file});
  }

  if (!options.searchSubdirectories) return;
  for (const DirEntry& subdirectory : fs.ListDirectories(base)) {
    if (Excluded(options, subdirectory.name)) continue;
    CountDirectory(fs, sink, options, base + subdirectory.name, mask, searchText, totals);
  }
}

}  // namespace tallisk

#include "count_directory.h"

#include "OrvoTools.h"
#include "count_file.h"
#include "trailing_delimiter.h"

namespace tallisk {
namespace {

std::string Grouped(std::int64_t number) {
  return GroupThousands(std::to_string(number));
}

}  // namespace

void CountDirectory(FileSystem& fs, ReportSink& sink, const RunOptions& options,
                    const std::string& directory, const std::string& mask,
                    const std::string& searchText, TCountStats& totals) {
  const std::string base = IncludeTrailingDelimiter(directory);
  for (const DirEntry& entry : fs.ListFiles(base, mask)) {
    if (entry.name.size() <= 2) continue;
    const std::string path = base + entry.name;
    TCountStats file;
    CountFile(fs, path, searchText, options.count, file);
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
  }

  if (!options.searchSubdirectories) return;
  for (const DirEntry& subdirectory : fs.ListDirectories(base)) {
    CountDirectory(fs, sink, options, base + subdirectory.name, mask, searchText, totals);
  }
}

}  // namespace tallisk

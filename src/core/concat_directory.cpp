#include "concat_directory.h"

#include "OrvoTools.h"
#include "line_reader.h"
#include "platform/io_error.h"
#include "trailing_delimiter.h"

namespace tallisk {
namespace {

// Copies each line unchanged and ends it with CR LF, whatever ended it in the source.
class LineCopier {
 public:
  explicit LineCopier(OutputFile& output) : output_(output) {}
  void Bytes(const char* data, std::size_t size) { output_.Write(data, size); }
  void End() { output_.Write("\r\n", 2); }

 private:
  OutputFile& output_;
};

}  // namespace

void AppendFile(FileSystem& fs, const std::string& path, OutputFile& output) {
  const std::unique_ptr<InputFile> input = fs.OpenRead(path);
  if (!input) return;
  // The original platform refused to open a file held open for writing; without such locks
  // the output file is recognised by its identity, so it is never copied into itself.
  if (input->Id() == output.Id()) throw IoError(kSharingViolation);
  LineCopier copier(output);
  ReadLines(*input, copier);
}

void ConcatDirectory(FileSystem& fs, ReportSink& sink, const RunOptions& options,
                     const std::string& directory, const std::string& mask, OutputFile& output,
                     TCountStats& totals) {
  const std::string base = IncludeTrailingDelimiter(directory);
  for (const DirEntry& entry : fs.ListFiles(base, mask)) {
    if (entry.name.size() <= 2) continue;
    const std::string path = base + entry.name;
    try {
      AppendFile(fs, path, output);
    } catch (IoError& error) {
      error.SetPath(path);
      if (!options.keepGoing) throw;
      sink.AddFailure(error);
      continue;
    }
    sink.AddLogEntry(ShortenPath(path, 60));
    sink.AddResultRow(ResultRow{path, {}, {}, {}, {}});
    TCountStats file;
    file.Size = entry.size;
    totals.Files += 1;
    totals.Size += file.Size;
    sink.AddFile(FileReport{mask, path, file});
  }

  if (!options.searchSubdirectories) return;
  for (const DirEntry& subdirectory : fs.ListDirectories(base)) {
    ConcatDirectory(fs, sink, options, base + subdirectory.name, mask, output, totals);
  }
}

}  // namespace tallisk

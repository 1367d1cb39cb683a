#include "core/run/concat_directory.h"

#include "core/lines/line_reader.h"
#include "platform/io_error.h"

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

// The output as a copy sees it, noting whether a write failed: a failed write ends the run
// even when it goes on past unreadable files.
class WatchedOutput final : public OutputFile {
 public:
  explicit WatchedOutput(OutputFile& output) : output_(output) {}
  void Write(const char* data, std::size_t size) override {
    Watch([&] { output_.Write(data, size); });
  }
  void Flush() override {
    Watch([&] { output_.Flush(); });
  }
  void Close() override {
    Watch([&] { output_.Close(); });
  }
  FileId Id() const override { return output_.Id(); }
  bool Is(const FileId& id) const override { return output_.Is(id); }
  bool IsTemporary(const FileId& id) const override { return output_.IsTemporary(id); }
  std::int64_t Size() const override { return output_.Size(); }
  void TruncateTo(std::int64_t size) override {
    Watch([&] { output_.TruncateTo(size); });
  }
  bool failed() const { return failed_; }

 private:
  template <class Operation>
  void Watch(Operation operation) {
    try {
      operation();
    } catch (...) {
      failed_ = true;
      throw;
    }
  }

  OutputFile& output_;
  bool failed_ = false;
};

class FileAppender final : public WalkVisitor {
 public:
  FileAppender(std::size_t type, ReportSink& sink, const RunOptions& options, OutputFile& output,
               TCountStats& totals)
      : type_(type), sink_(sink), options_(options), output_(output), totals_(totals) {}

  // Each type copies its files anew, in its own turn: nothing is kept.
  void File(const std::shared_ptr<Directory>& directory, const std::string& name, std::string path,
            std::optional<AheadPlace> /*keep*/, bool /*repeated*/) override {
    TCountStats file;
    const std::int64_t start = output_.Size();
    try {
      const std::unique_ptr<InputFile> input = directory ? directory->OpenFile(name) : nullptr;
      // The output's own temporary is no file of the tree.
      if (input && output_.IsTemporary(input->Id())) return;
      if (input) {
        AppendStream(*input, output_);
        file.Size = input->Size();
      }
    } catch (IoError& error) {
      if (output_.failed()) throw;
      // A file that fails contributes nothing, not even the lines read before the error.
      if (FailurePolicy(options_).ForFile(error) != FailurePolicy::Outcome::kEndRun) {
        output_.TruncateTo(start);
      }
      error.SetPath(path);
      return Fail(std::move(error));
    }
    totals_.Files += 1;
    totals_.Size += file.Size;
    sink_.AddFile(
        FileReport{.mask = options_.fileTypes[type_], .path = path, .stats = file, .joined = true});
  }

  void DirectoryFailed(IoError error) override {
    FailurePolicy::Apply(FailurePolicy(options_).ForFolder(error), std::move(error), sink_);
  }

  void RulePassedOver(IoError error) override {
    FailurePolicy::Apply(FailurePolicy(options_).ForGitRules(error), std::move(error), sink_);
  }

  void Fail(IoError error) {
    FailurePolicy::Apply(FailurePolicy(options_).ForFile(error), std::move(error), sink_);
  }

 private:
  std::size_t type_;
  ReportSink& sink_;
  const RunOptions& options_;
  WatchedOutput output_;
  TCountStats& totals_;
};

}  // namespace

void AppendStream(InputFile& input, OutputFile& output) {
  // Linux does not refuse to open a file that is held open for writing, so the output file
  // is recognised by its identity: it is never copied into itself.
  if (output.Is(input.Id())) throw IoError(kSharingViolation);
  LineCopier copier(output);
  ReadLines(input, copier);
  output.Flush();
}

void ConcatDirectory(TreeWalk& walk, std::size_t type, ReportSink& sink, const RunOptions& options,
                     OutputFile& output, TCountStats& totals) {
  FileAppender appender(type, sink, options, output, totals);
  walk.Walk(type, appender);
}

}  // namespace tallisk

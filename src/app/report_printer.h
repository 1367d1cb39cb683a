#pragma once

#include <ostream>

#include "app/run_printer.h"

namespace tallisk {

// Prints the log, one entry per line, exactly as the window's "Protokoll" page shows it.
// With summaryOnly it prints only the summary entries: those of the count, or for a join
// "Zusammenfassung:", an empty entry, the total size and the number of files.
class ReportPrinter final : public RunPrinter {
 public:
  ReportPrinter(std::ostream& out, PrintScope scope) : entries_(out), scope_(scope) {}

  void AddLogEntry(std::string_view entry) override;
  // Prints the file's log entry.
  void AddFile(const FileReport& file) override;
  void Begin(const RunOptions& options, const std::vector<std::string>&) override {
    syntax_ = options.count.syntax && !scope_.join;
  }
  void EndCount(const CountSummary& summary, std::span<const TotalsByKey* const> byKey) override;
  void EndJoin(const TCountStats& totals) override;

 private:
  // Writes each entry as one line, a file as its log entry.
  class EntryWriter final : public ReportSink {
   public:
    explicit EntryWriter(std::ostream& out) : out_(out) {}
    void AddLogEntry(std::string_view entry) override;
    void AddFile(const FileReport& file) override;

   private:
    std::ostream& out_;
  };

  EntryWriter entries_;
  PrintScope scope_;
  bool syntax_ = false;  // --syntax: the tables have a column of code lines
};

}  // namespace tallisk

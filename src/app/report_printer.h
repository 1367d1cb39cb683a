#pragma once

#include <ostream>

#include "app/language_totals.h"
#include "app/run_printer.h"

namespace tallisk {

// Prints the log, one entry per line, exactly as the window's "Protokoll" page shows it.
// With summaryOnly it prints only the summary entries: those of the count, or for a join
// "Zusammenfassung:", an empty entry, the total size and the number of files. A count with
// --syntax ends with a table of the totals per language.
class ReportPrinter final : public RunPrinter {
 public:
  ReportPrinter(std::ostream& out, PrintScope scope) : entries_(out), scope_(scope) {}

  void AddLogEntry(std::string_view entry) override;
  void AddResultRow(const ResultRow&) override {}
  void AddFile(const FileReport& file) override;
  void Begin(const RunOptions& options) override;
  void EndCount(const CountSummary& summary) override;
  void EndJoin(const TCountStats& totals) override;

 private:
  // Writes each entry as one line.
  class EntryWriter final : public ReportSink {
   public:
    explicit EntryWriter(std::ostream& out) : out_(out) {}
    void AddLogEntry(std::string_view entry) override;
    void AddResultRow(const ResultRow&) override {}

   private:
    std::ostream& out_;
  };

  EntryWriter entries_;
  PrintScope scope_;
  bool syntax_ = false;
  LanguageTotals languages_;
};

}  // namespace tallisk

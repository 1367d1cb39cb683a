/*
 * Picks the printer class for an output format and hands its ownership to the caller; the JSON,
 * Markdown and report printers keep a reference to `out`, so the stream must outlive them.
 */
#include "app/run_printer.h"

#include "app/csv_printer.h"
#include "app/html_printer.h"
#include "app/json_printer.h"
#include "app/markdown_printer.h"
#include "app/report_printer.h"

namespace tallisk {

std::unique_ptr<RunPrinter> MakeRunPrinter(OutputFormat format, PrintScope scope,
                                           std::ostream& out) {
  switch (format) {
    case OutputFormat::kCsv:
      return std::make_unique<CsvPrinter>(out, scope);
    case OutputFormat::kJson:
      return std::make_unique<JsonPrinter>(out, scope);
    case OutputFormat::kMarkdown:
      return std::make_unique<MarkdownPrinter>(out, scope);
    case OutputFormat::kHtml:
      return std::make_unique<HtmlPrinter>(out, scope);
    // Leaves the switch for the return below, which also serves a value that matches no case.
    case OutputFormat::kReport:
      break;
  }
  return std::make_unique<ReportPrinter>(out, scope);
}

}  // namespace tallisk

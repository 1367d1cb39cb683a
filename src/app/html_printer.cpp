/*
 * Writes a count as an HTML page in one pass. Begin prints the head and leaves the file table
 * open, AddFile adds a row to it, and EndCount closes it and appends the language table with its
 * chart; EndJoin only closes the page. Begin must therefore come first and exactly one of the two
 * endings last. Each of these methods looks at the same `summaryOnly` flag, because the tags
 * opened and closed have to match. Names from outside go through HtmlText before they reach the
 * page.
 */
#include "app/html_printer.h"

#include <algorithm>
#include <vector>

#include "app/utf8.h"
#include "core/syntax/language.h"
#include "core/text/record_fields.h"

namespace tallisk {
namespace {

constexpr std::string_view kHead = R"(<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<meta name="generator" content="tallisk-count">
)";

// The summary follows the file rows in the page, so that they can be printed as they come;
// the column layout shows it first.
constexpr std::string_view kStyle = R"(<style>
body { font-family: system-ui, sans-serif; margin: 2em; color: #222; }
main { display: flex; flex-direction: column; }
#summary { order: 1; }
#files { order: 2; }
h1 { font-size: 1.5em; }
h2 { font-size: 1.2em; margin-top: 1.5em; }
table { border-collapse: collapse; margin: 0.5em 0; }
th, td { border: 1px solid #ccc; padding: 0.2em 0.6em; }
th { background: #f0f0f0; text-align: left; }
td.n, th.n { text-align: right; font-variant-numeric: tabular-nums; }
tr.total td { font-weight: bold; border-top: 2px solid #888; }
td.path { font-family: ui-monospace, monospace; word-break: break-all; }
.legend span { display: inline-block; margin-right: 1.5em; }
.swatch { display: inline-block; width: 0.9em; height: 0.9em; margin-right: 0.3em; vertical-align: -0.1em; }
.code { background: #3b6fb6; fill: #3b6fb6; }
.comment { background: #5aa05a; fill: #5aa05a; }
.blank { background: #c8c8c8; fill: #c8c8c8; }
</style>
)";

// Pairs a heading with the counter shown under it. Headings and cells are both made from the same
// list, so they cannot get out of step.
struct Column {
  std::string_view name;
  std::int64_t TCountStats::*member;
};

// The numbers of a language's row and of a file's, in this order.
constexpr Column kColumns[] = {
    {"files", &TCountStats::Files},       {"code", &TCountStats::Code},
    {"comments", &TCountStats::Comments}, {"blanks", &TCountStats::Blanks},
    {"lines", &TCountStats::Lines},       {"bytes", &TCountStats::Size}};
// A file's row has no use for the number of files, so the first column is cut off; "files" must
// therefore stay first in kColumns.
constexpr std::span<const Column> kFileColumns = std::span(kColumns).subspan(1);

void AppendNumberCells(std::string& html, std::span<const Column> columns,
                       const TCountStats& stats) {
  for (const Column& column : columns) {
    html.append("<td class=\"n\">").append(std::to_string(stats.*column.member)).append("</td>");
  }
}

void AppendNumberHeaders(std::string& html, std::span<const Column> columns) {
  for (const Column& column : columns) {
    html.append("<th class=\"n\">").append(column.name).append("</th>");
  }
}

// One bar per language, its code, comment and blank lines side by side, scaled to the
// language with the most lines.
std::string BarChart(const std::vector<const TotalsByKey::Row*>& rows) {
  // The picture is 860 wide: names in the first 160, bars in the next 480, numbers in the last
  // 220. Rows are 26 apart and a bar is 18 high, which leaves a gap of 8.
  constexpr int kLabel = 160, kBars = 480, kNumbers = 220, kRow = 26, kBar = 18;
  // Starting at 1 keeps the division below from dividing by zero when no language has a line.
  std::int64_t most = 1;
  for (const TotalsByKey::Row* row : rows) {
    most = std::max(most, row->stats.Code + row->stats.Comments + row->stats.Blanks);
  }
  // The 4 extra pixels are a margin of 2 above the first row, where `y` starts, and 2 below the
  // last. Three languages give 26 * 3 + 4 = 82.
  const int height = kRow * static_cast<int>(rows.size()) + 4;
  std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" role=\"img\" width=\"" +
                    std::to_string(kLabel + kBars + kNumbers) + "\" height=\"" +
                    std::to_string(height) + "\" viewBox=\"0 0 " +
                    std::to_string(kLabel + kBars + kNumbers) + " " + std::to_string(height) +
                    "\" font-family=\"system-ui, sans-serif\" font-size=\"13\">\n"
                    "<title>Code, comment and blank lines per language</title>\n";
  int y = 2;
  for (const TotalsByKey::Row* row : rows) {
    const TCountStats& stats = row->stats;
    // The name ends 8 pixels left of the bars, whatever its length, because it is anchored at its
    // end.
    svg += "<g><text x=\"" + std::to_string(kLabel - 8) + "\" y=\"" + std::to_string(y + 14) +
           "\" text-anchor=\"end\">" + HtmlText(row->key) + "</text>";
    // Whole pixels, from integers: no locale can put a comma into a number of the picture.
    std::int64_t x = kLabel;
    // The first of each pair serves twice, as the class that kStyle colours and as the word in the
    // tooltip, so renaming one means changing the style too.
    for (const auto& [kind, lines] :
         {std::pair{"code", stats.Code}, std::pair{"comment", stats.Comments},
          std::pair{"blank", stats.Blanks}}) {
      // With `most` at 200, a language of 50 code, 30 comment and 20 blank lines gets widths of
      // 120, 72 and 48. Each division rounds down, so the three together never go beyond the 480
      // pixels of the bar area.
      const std::int64_t width = lines * kBars / most;
      // A share too small for one pixel, such as 1 line of 1000, draws nothing, but the figures
      // beside the bar still show it.
      if (width > 0) {
        svg += "<rect class=\"" + std::string(kind) + "\" x=\"" + std::to_string(x) + "\" y=\"" +
               std::to_string(y) + "\" width=\"" + std::to_string(width) + "\" height=\"" +
               std::to_string(kBar) + "\"><title>" + kind + ": " + std::to_string(lines) +
               "</title></rect>";
      }
      x += width;
    }
    svg += "<text x=\"" + std::to_string(kLabel + kBars + 8) + "\" y=\"" + std::to_string(y + 14) +
           "\">" + std::to_string(stats.Code) + " / " + std::to_string(stats.Comments) + " / " +
           std::to_string(stats.Blanks) + "</text></g>\n";
    y += kRow;
  }
  return svg + "</svg>\n";
}

}  // namespace

std::string HtmlText(std::string_view text) {
  std::string html;
  html.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    // Plain char may be signed, and then a byte from 0x80 up would be negative and pass for ASCII
    // in the comparison below.
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      switch (c) {
        case '&':
          html += "&amp;";
          break;
        case '<':
          html += "&lt;";
          break;
        case '>':
          html += "&gt;";
          break;
        case '"':
          html += "&quot;";
          break;
        case '\'':
          html += "&#39;";
          break;
        default:
          // A control character is no character of an HTML page.
          if (c < 0x20 && c != '\t' && c != '\n') {
            // Only tab and newline get past this test, so a carriage return is replaced as well.
            html += "\xEF\xBF\xBD";
          } else {
            html += static_cast<char>(c);
          }
      }
      ++i;
      continue;
    }
    // The first byte announces the length: 0xC3 means 2 bytes, 0xE2 means 3. A continuation byte
    // met here gets 1, which the next test rejects. That test also catches a sequence cut off by
    // the end of the text, where `substr` returns fewer bytes than asked for.
    const std::size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    const std::string_view sequence = text.substr(i, length);
    if (length > 1 && sequence.size() == length && IsValidUtf8(sequence)) {
      html += sequence;
      i += length;
    } else {
      html += "\xEF\xBF\xBD";  // U+FFFD for the byte that starts no character
      // Skipping a single byte, not the announced length, keeps what follows: 0xC3 before "<"
      // becomes U+FFFD and then "&lt;".
      ++i;
    }
  }
  return html;
}

void HtmlPrinter::Print(std::string_view text) {
  out_.write(text.data(), static_cast<std::streamsize>(text.size()));
}

void HtmlPrinter::Begin(const RunOptions& options, const std::vector<std::string>& paths) {
  std::string names;
  // With no paths given the page names the directory of the options. The conditional yields a
  // temporary vector, a copy when there are paths, and the loop keeps it alive to its end.
  for (const std::string& path : paths.empty() ? std::vector{options.directory} : paths) {
    if (!names.empty()) names += ", ";
    names += HtmlText(path);
  }
  std::string page(kHead);
  page.append("<title>Lines of code: ").append(names).append("</title>\n");
  page.append(kStyle)
      .append("</head>\n<body>\n<h1>Lines of code</h1>\n<p>Counted by tallisk-count in ")
      .append(names)
      .append(".</p>\n<main>\n");
  // The section, table and body opened here stay open for the rows of AddFile.
  if (!scope_.summaryOnly) {
    page +=
        "<section id=\"files\">\n<h2>Files</h2>\n<table>\n<thead><tr><th>path</th>"
        "<th>language</th>";
    AppendNumberHeaders(page, kFileColumns);
    page += "</tr></thead>\n<tbody>\n";
  }
  Print(page);
}

void HtmlPrinter::AddFile(const FileReport& file) {
  if (scope_.summaryOnly || file.repeated) return;
  // Assigning to the member starts a new row while keeping its buffer, which saves an allocation
  // for most files.
  row_ = "<tr><td class=\"path\">";
  row_.append(HtmlText(file.path)).append("</td><td>");
  // A file of no known language gets an empty cell, so the numbers stay under their headings.
  if (file.language) row_ += HtmlText(file.language->name);
  row_ += "</td>";
  AppendNumberCells(row_, kFileColumns, file.stats);
  row_ += "</tr>\n";
  Print(row_);
}

void HtmlPrinter::EndCount(const CountSummary&, std::span<const TotalsByKey* const> byKey) {
  std::string page;
  if (!scope_.summaryOnly) page += "</tbody>\n</table>\n</section>\n";
  page += "<section id=\"summary\">\n";
  const auto languages = std::find_if(byKey.begin(), byKey.end(), [](const TotalsByKey* table) {
    return table->names().jsonMember == kLanguageTotalsNames.jsonMember;
  });
  // Without a table of languages the summary section stays empty, but the page is still closed
  // properly.
  if (languages != byKey.end()) {
    std::vector<const TotalsByKey::Row*> rows;
    for (const TotalsByKey::Row& row : (*languages)->rows()) rows.push_back(&row);
    // Pointers are sorted, so the table itself keeps its order, and languages with equal code
    // lines stay in that order on the page.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const auto* a, const auto* b) { return a->stats.Code > b->stats.Code; });
    page += "<h2>Languages</h2>\n<table>\n<thead><tr><th>language</th>";
    AppendNumberHeaders(page, kColumns);
    page += "</tr></thead>\n<tbody>\n";
    for (const TotalsByKey::Row* row : rows) {
      page.append("<tr><td>").append(HtmlText(row->key)).append("</td>");
      AppendNumberCells(page, kColumns, row->stats);
      page += "</tr>\n";
    }
    // The files of no known language are in the total only.
    const TCountStats& total = (*languages)->total();
    // What the rows do not account for is found by subtraction, column by column: with 10 files in
    // the total and rows of 6 and 3, 1 is left over.
    TCountStats others = total;
    for (const TotalsByKey::Row* row : rows) {
      for (const Column& column : kColumns) others.*column.member -= row->stats.*column.member;
    }
    // The extra row depends on the file count alone, so unrecognised files appear even when they
    // add no lines.
    if (others.Files > 0) {
      page += "<tr><td><i>no known language</i></td>";
      AppendNumberCells(page, kColumns, others);
      page += "</tr>\n";
    }
    page += "<tr class=\"total\"><td>total</td>";
    AppendNumberCells(page, kColumns, total);
    page += "</tr>\n</tbody>\n</table>\n";
    // Legend and chart are left out when no language was found, as there would be no bars to
    // explain.
    if (!rows.empty()) {
      page +=
          "<p class=\"legend\"><span><span class=\"swatch code\"></span>code</span>"
          "<span><span class=\"swatch comment\"></span>comment</span>"
          "<span><span class=\"swatch blank\"></span>blank</span></p>\n";
      page += BarChart(rows);
    }
  }
  page += "</section>\n</main>\n</body>\n</html>\n";
  Print(page);
}

// Closes only what Begin opened: the file table and its section exist only when file rows were
// wanted.
void HtmlPrinter::EndJoin(const TCountStats&) {
  Print(scope_.summaryOnly ? "</main>\n</body>\n</html>\n"
                           : "</tbody>\n</table>\n</section>\n</main>\n</body>\n</html>\n");
}

}  // namespace tallisk

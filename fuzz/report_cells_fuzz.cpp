// The names in the Markdown tables and the HTML page against their readers' rules: a Markdown
// cell holds no line break and no "|" that would end it, and reads back as the name; the HTML
// text is valid UTF-8 with no "<", ">" or quote, every "&" starting a character reference, and
// keeps every byte that was valid UTF-8.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/html_printer.h"
#include "app/markdown_printer.h"
#include "app/utf8.h"

namespace {

void Check(bool holds, const char* what) {
  if (!holds) {
    std::fprintf(stderr, "report_cells_fuzz: %s\n", what);
    std::abort();
  }
}

// A cell as GitHub's Markdown reads it back: a "\" before punctuation is dropped, the three
// references the cells use are read.
std::string ReadCell(std::string_view cell) {
  std::string text;
  for (std::size_t i = 0; i < cell.size(); ++i) {
    if (cell[i] == '\\' && i + 1 < cell.size()) {
      text += cell[++i];
    } else if (cell.substr(i).starts_with("&#10;")) {
      text += '\n';
      i += 4;
    } else if (cell.substr(i).starts_with("&#13;")) {
      text += '\r';
      i += 4;
    } else if (cell.substr(i).starts_with("&amp;")) {
      text += '&';
      i += 4;
    } else {
      Check(cell[i] != '\\' && cell[i] != '|' && cell[i] != '\n' && cell[i] != '\r',
            "markdown: a bare \\, | or line break");
      text += cell[i];
    }
  }
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view name(reinterpret_cast<const char*>(data), size);
  Check(ReadCell(tallisk::MarkdownCell(name)) == name, "markdown: the cell reads back otherwise");

  const std::string html = tallisk::HtmlText(name);
  Check(tallisk::IsValidUtf8(html), "html: not UTF-8");
  Check(html.find_first_of("<>\"'") == std::string::npos, "html: markup in the text");
  for (std::size_t at = html.find('&'); at != std::string::npos; at = html.find('&', at + 1)) {
    const std::size_t end = html.find(';', at);
    Check(end != std::string::npos && end - at <= 6, "html: a bare &");
  }
  if (tallisk::IsValidUtf8(name) && name.find_first_of("&<>\"'") == std::string_view::npos &&
      std::none_of(name.begin(), name.end(), [](char c) {
        return static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n';
      })) {
    Check(html == name, "html: valid text changed");
  }
  return 0;
}

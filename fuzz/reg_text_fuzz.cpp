// The settings store's text format: whatever text the reader accepts is written so that reading
// it back gives the same document, and writing that document again gives the same text; that
// text cut inside a value line is refused.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/reg_text.h"

namespace {

[[noreturn]] void Fail(const char* what, std::string_view text) {
  std::fprintf(stderr, "%s:\n%.*s\n", what, static_cast<int>(text.size()), text.data());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  tallisk::RegDocument doc;
  if (!tallisk::ParseRegText(text, &doc)) return 0;
  const std::string written = tallisk::FormatRegText(doc);
  tallisk::RegDocument reread;
  if (!tallisk::ParseRegText(written, &reread)) Fail("the written text is not read back", written);
  if (!(reread == doc)) Fail("the written text reads back as another document", written);
  if (tallisk::FormatRegText(reread) != written) Fail("writing again changes the text", written);

  // The written text cut inside one of its value lines, as a file is when a write is broken
  // off, is damaged: it must be refused, never read as a shorter value.
  const std::size_t cut =
      size == 0 ? 0 : (data[0] | std::size_t{data[size - 1]} << 8) % written.size();
  const std::size_t lineStart = written.rfind('\n', cut == 0 ? 0 : cut - 1);
  const std::size_t from = lineStart == std::string::npos ? 0 : lineStart + 1;
  const bool inValueLine = cut > from && cut < written.size() && written[cut] != '\n' &&
                           (written[from] == '"' || written[from] == '@');
  if (inValueLine && tallisk::ParseRegText(std::string_view(written).substr(0, cut), &reread)) {
    Fail("a text cut inside a value line is read", written.substr(0, cut));
  }
  return 0;
}

// Parts of a file in another language: HTML's <script> is JavaScript and its <style> CSS, from
// the start tag's ">" to the closing tag, which ends the part wherever it stands in it, as
// HTML's parser ends a script's text.
#include <string>

#include "core/syntax/lexing.h"
#include "core/syntax/syntax_counter.h"
#include "core/syntax/syntax_pattern.h"
#include "platform/ascii_case.h"

namespace tallisk {

using namespace lexing;

namespace {

// Whether `name` stands at `at` in any case, and a byte after it that ends a tag's name.
bool TagAt(const char* at, std::string_view name) {
  for (std::size_t i = 0; i < name.size(); ++i) {
    if (AsciiLower(at[i]) != name[i]) return false;
  }
  const char after = at[name.size()];
  return IsBlank(after) || IsLineEnd(after) || after == '>' || after == '/';
}

}  // namespace

// At a "<" in the file's own language: the start tag of a part, which begins after the tag's
// ">", on this line or a later one. Returns where the tag's name ends, or 0 for none.
std::size_t SyntaxCounter::EmbeddedStart(const char* data, std::size_t q) {
  for (const EmbeddedLanguage& part : language_.embedded) {
    if (!TagAt(data + q + 1, part.tag)) continue;
    const Language* other = LanguageWithId(part.language);
    if (!other) return 0;
    startTag_ = &part;
    partLanguage_ = other;
    lineCode_ = true;
    return q + 1 + part.tag.size();
  }
  return 0;
}

// At a ">" that ends a part's start tag: the part begins after it.
std::size_t SyntaxCounter::EmbeddedBegin(std::size_t q) {
  current_ = partLanguage_;
  embeddedIn_ = &language_;
  embeddedClose_.assign("/").append(startTag_->tag);
  startTag_ = nullptr;
  lineCode_ = true;
  return q + 1;
}

// At a byte inside a part: whether the part's closing tag begins there; it is then ended, and
// the file's own language judges the tag.
bool SyntaxCounter::EmbeddedEnd(const char* data, std::size_t q) {
  if (!embeddedIn_ || data[q] != '<' || !TagAt(data + q + 1, embeddedClose_)) return false;
  current_ = embeddedIn_;
  embeddedIn_ = nullptr;
  mode_ = Mode::kCode;
  frames_.clear();
  lineCode_ = true;
  return true;
}

}  // namespace tallisk

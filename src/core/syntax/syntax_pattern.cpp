#include "core/syntax/syntax_pattern.h"

#include <algorithm>

namespace tallisk {

void AddPatternByte(char c, char* bytes, std::size_t& count) {
  if (c == 0 || std::find(bytes, bytes + count, c) != bytes + count) return;
  if (count < 16) bytes[count++] = c;
}

namespace {

// The bytes of `language`'s own comments and literals.
bool AddOwnBytes(const Language& language, MaskPattern& p) {
  const auto code = [&p](char c) { AddPatternByte(c, p.codeBytes, p.codeCount); };
  const auto inner = [&p](char c) { AddPatternByte(c, p.innerBytes, p.innerCount); };
  bool lineStartBlocks = false;
  for (const BlockComment& block : language.blockComments) {
    if (block.delimiting == Delimiting::kLineStartWord) {
      lineStartBlocks = true;
    } else {
      code(block.open.empty() ? '[' : block.open[0]);
    }
    if (block.delimiting == Delimiting::kLongBracket) {
      inner(']');
    } else if (!block.close.empty()) {
      inner(block.close[0]);
    }
    if (block.nests || block.nestsByMode) inner(block.open[0]);
  }
  for (const LineComment& comment : language.lineComments) code(comment.marker[0]);
  code(language.codeEscape);
  for (const StringLiteral& literal : language.strings) {
    code(literal.open.empty() ? '[' : literal.open[0]);
    inner(literal.escape);
    // The opening of code inside it; that code's brackets are looked for by bytes, so that the
    // code outside literals does not stop at each of them.
    if (!literal.codeOpen.empty()) inner(literal.codeOpen[0]);
    switch (literal.delimiting) {
      case Delimiting::kCppRaw:
        inner(')');
        break;
      case Delimiting::kRustRaw:
      case Delimiting::kQuoteRun:
        inner('"');
        break;
      case Delimiting::kLongBracket:
        inner(']');
        break;
      case Delimiting::kQuasiQuote:
        inner('|');
        break;
      case Delimiting::kShortChar:  // judged whole where it opens
      case Delimiting::kHeredoc:    // its lines are judged whole
      case Delimiting::kShellHeredoc:
      case Delimiting::kPhpHeredoc:
      case Delimiting::kBlockScalar:
      case Delimiting::kPerlQuote:  // any delimiter: the closing one is looked for by bytes
      case Delimiting::kPercent:
      case Delimiting::kRegex:
        break;
      default:
        inner(literal.close[0]);
        break;
    }
  }
  return lineStartBlocks;
}

}  // namespace

bool AddSyntaxBytes(const Language& language, MaskPattern& pattern) {
  bool lineStartBlocks = AddOwnBytes(language, pattern);
  for (const EmbeddedLanguage& part : language.embedded) {
    if (const Language* other = LanguageWithId(part.language)) {
      lineStartBlocks = AddOwnBytes(*other, pattern) || lineStartBlocks;
      // The part's end is looked for in its code, literals and comments alike; its start tag's
      // end in the file's own code.
      AddPatternByte('<', pattern.codeBytes, pattern.codeCount);
      AddPatternByte('<', pattern.innerBytes, pattern.innerCount);
      AddPatternByte('>', pattern.codeBytes, pattern.codeCount);
    }
  }
  return lineStartBlocks;
}

bool HasLineStartBlocks(const Language& language) {
  MaskPattern ignored;
  return AddSyntaxBytes(language, ignored);
}

const Language* LanguageWithId(std::string_view id) {
  for (const Language& language : Languages()) {
    if (language.id == id) return &language;
  }
  return nullptr;
}

}  // namespace tallisk

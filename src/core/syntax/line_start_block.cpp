// What is judged at a line's start, before the mode judges its bytes: a heredoc's closing word,
// a block scalar's indent, and blocks that open and close at a line's start (Perl's POD, Ruby's
// =begin, __END__).
#include "core/syntax/lexing.h"
#include "core/syntax/syntax_counter.h"

namespace tallisk {

using namespace lexing;

// At a line's start, before its bytes are judged by the mode: a heredoc's closing word, the
// indent of a block scalar's line, a block that opens at a line's start. Returns where the line
// goes on, or kWait; leaves checkLineStart_ set while the line's start needs more bytes.
std::size_t SyntaxCounter::LineStartStep(const char* data, std::size_t pos, std::size_t limit) {
  if (countIndent_) {
    while (pos < limit && data[pos] == ' ') {
      ++lineIndent_;
      ++pos;
    }
    if (pos >= limit) return pos;  // checkLineStart_ stays set: the indent goes on
  }
  switch (mode_) {
    case Mode::kHeredoc: {
      if (!last_ && pos + kLookahead > size_) return kWait;
      const std::size_t end = HeredocEnd(data, pos);
      if (end == kWait) return kWait;
      checkLineStart_ = false;
      if (end != 0) {
        heredoc_.clear();
        lineCode_ = true;
        mode_ = Mode::kCode;
        startRules_ = lineStartBlocks_ || countIndent_;
        return end;
      }
      return pos;
    }
    case Mode::kIndented:
      checkLineStart_ = false;
      return IndentedStep(data, pos);
    case Mode::kCode:
      if (lineStartBlocks_) {
        if (!last_ && pos + kLookahead > size_) return kWait;
        checkLineStart_ = false;
        for (const BlockComment& block : current_->blockComments) {
          if (block.delimiting != Delimiting::kLineStartWord) continue;
          if (const std::size_t length = MatchLineStartBlock(data, pos, block)) {
            return pos + length;
          }
        }
        return pos;
      }
      break;
    default:
      break;
  }
  checkLineStart_ = false;
  return pos;
}

// An empty close never comes: the block runs to the end of the file.
std::size_t SyntaxCounter::MatchLineStartBlock(const char* data, std::size_t q,
                                               const BlockComment& block) {
  if (!AtLineStart(data, q) || !StartsWith(data + q, block.open)) return 0;
  // Perl's POD: "=" and a letter.
  if (block.open == "=" && !(IsWord(data[q + 1]) && data[q + 1] != '_')) return 0;
  close_.assign(block.close);
  mode_ = Mode::kBlockComment;
  depth_ = 1;
  nests_ = false;
  nestOpen_ = block.open;
  directive_ = false;
  closeAtLineStart_ = true;
  lineComment_ = true;
  return block.open.size();
}

}  // namespace tallisk

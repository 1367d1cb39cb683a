// Blocks that open and close at a line's start: Perl's POD, Ruby's =begin, __END__.
#include "core/syntax/lexing.h"
#include "core/syntax/syntax_counter.h"

namespace tallisk {

using namespace lexing;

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

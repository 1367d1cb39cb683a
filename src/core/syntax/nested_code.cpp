// Code inside a literal: JavaScript's `${ ... }`, Ruby's "#{ ... }", the shells' "$( ... )".
// The literal waits on a stack while its code is judged, literals and comments of their own
// nested in it, up to the close that matches its opening.
#include <utility>

#include "core/syntax/syntax_counter.h"

namespace tallisk {

// The first of the innermost literal's code brackets (`{` and `}` for `${`) in [from, to); `to`
// for none.
std::size_t SyntaxCounter::NextBracket(const char* data, std::size_t from, std::size_t to) const {
  const Frame& frame = frames_.back();
  const char open = frame.codeOpen.back(), close = frame.codeClose.front();
  while (from < to && data[from] != open && data[from] != close) ++from;
  return from;
}

// At a bracket of code inside a literal: one that opens or closes, or the close that takes the
// literal up again.
std::size_t SyntaxCounter::NestStep(const char* data, std::size_t q) {
  Frame& frame = frames_.back();
  if (data[q] == frame.codeOpen.back()) {
    ++frame.depth;
  } else {
    if (frame.depth-- == 0) {
      close_ = std::move(frame.close);
      escape_ = frame.escape;
      multiline_ = frame.multiline;
      doubled_ = frame.doubled;
      codeOpen_ = frame.codeOpen;
      codeClose_ = frame.codeClose;
      frames_.pop_back();
      mode_ = Mode::kString;
    }
  }
  lineCode_ = true;
  return q + 1;
}

}  // namespace tallisk

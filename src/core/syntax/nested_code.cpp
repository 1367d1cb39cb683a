// Code inside a literal: JavaScript's `${ ... }`, Ruby's "#{ ... }", the shells' "$( ... )".
// The literal waits on a stack while its code is judged, literals and comments of their own
// nested in it, up to the close that matches its opening.
#include <utility>

#include "core/syntax/syntax_counter.h"

namespace tallisk {

// In code inside a literal (`${ ... }`): a bracket that opens or closes, and the close that
// takes the literal up again.
std::size_t SyntaxCounter::NestStep(const char* data, std::size_t q) {
  Frame& frame = frames_.back();
  const char open = frame.codeOpen.back(), close = frame.codeClose.front();
  if (data[q] == open) {
    ++frame.depth;
  } else if (data[q] == close) {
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
  } else {
    return 0;
  }
  lineCode_ = true;
  return q + 1;
}

}  // namespace tallisk

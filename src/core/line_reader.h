#pragma once

#include <cstddef>
#include <cstring>
#include <memory>

#include "platform/file_system.h"

namespace tallisk {

// Reads `file` as lines and hands each line to `consumer` piece by piece, so that neither a
// large file nor a long line is ever held whole. The consumer provides
// `void Bytes(const char* data, std::size_t size)` (more of the current line's text, possibly
// called several times per line) and `void End()` (the current line is complete).
//
// A line ends at LF or CR LF; a CR not followed by LF is dropped; byte 26 (Ctrl-Z) at the
// first byte of a line ends the file, inside a line it ends the line's text and the rest up
// to the line end is skipped; a last line without its end still counts; an empty file has no
// lines. Throws IoError when a read fails.
template <class Consumer>
void ReadLines(InputFile& file, Consumer& consumer) {
  constexpr char kLf = '\n', kCr = '\r', kCtrlZ = 26;
  enum class State { kLineStart, kInLine, kAfterCr, kSkipping };

  constexpr std::size_t kBlock = 64 * 1024;
  const std::unique_ptr<char[]> buffer(new char[kBlock]);  // not zeroed: it is read into
  State state = State::kLineStart;
  for (;;) {
    const std::size_t got = file.Read(buffer.get(), kBlock);
    if (got == 0) break;
    const char* p = buffer.get();
    const char* const end = p + got;
    // Where the next LF, CR and Ctrl-Z of the block stand; each is looked up again only
    // once it has been passed, so the block is scanned about once per special byte.
    const char* nextLf = nullptr;
    const char* nextCr = nullptr;
    const char* nextZ = nullptr;
    auto find = [end](const char*& cached, const char* from, char c) {
      if (cached == end || (cached && cached >= from)) return cached;
      const void* hit = std::memchr(from, c, static_cast<std::size_t>(end - from));
      cached = hit ? static_cast<const char*>(hit) : end;
      return cached;
    };

    while (p < end) {
      switch (state) {
        case State::kSkipping: {
          const char* lf = find(nextLf, p, kLf);
          if (lf == end) {
            p = end;
          } else {
            p = lf + 1;
            state = State::kLineStart;
          }
          continue;
        }
        case State::kAfterCr:
          if (*p == kLf) {
            consumer.End();
            ++p;
            state = State::kLineStart;
            continue;
          }
          state = State::kInLine;  // the lone CR is dropped
          break;
        case State::kLineStart:
          if (*p == kCtrlZ) return;
          state = State::kInLine;
          break;
        case State::kInLine:
          break;
      }

      const char* stop = find(nextLf, p, kLf);
      const char* cr = find(nextCr, p, kCr);
      const char* z = find(nextZ, p, kCtrlZ);
      if (cr < stop) stop = cr;
      if (z < stop) stop = z;
      if (stop > p) consumer.Bytes(p, static_cast<std::size_t>(stop - p));
      if (stop == end) {
        p = end;
      } else if (*stop == kLf) {
        consumer.End();
        state = State::kLineStart;
        p = stop + 1;
      } else if (*stop == kCr) {
        state = State::kAfterCr;
        p = stop + 1;
      } else {
        consumer.End();
        state = State::kSkipping;
        p = stop + 1;
      }
    }
  }
  if (state == State::kInLine || state == State::kAfterCr) consumer.End();
}

}  // namespace tallisk

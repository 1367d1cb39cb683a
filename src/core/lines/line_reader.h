#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>

#include "core/lines/line_splitter.h"
#include "core/model/run_progress.h"
#include "platform/file_system.h"

namespace tallisk {

// Reads `file` as lines, split as LineSplitter splits them, and hands each line to `consumer`
// piece by piece, so that neither a large file nor a long line is ever held whole. The consumer
// provides `void Bytes(const char* data, std::size_t size)` (more of the current line's text,
// possibly called several times per line) and `void End()` (the current line is complete).
// Throws IoError when a read fails.
template <class Consumer>
void ReadLines(InputFile& file, Consumer& consumer) {
  constexpr std::size_t kBlock = 64 * 1024;
  const std::unique_ptr<char[]> buffer(new char[kBlock]);  // not zeroed: it is read into
  struct Lines {
    const char* data;
    Consumer& consumer;

    std::size_t LineStart(std::size_t at) const { return at; }
    void Text(std::size_t from, std::size_t to) { consumer.Bytes(data + from, to - from); }
    void EndLine() { consumer.End(); }
  } lines{buffer.get(), consumer};

  LineSplitter splitter;
  for (;;) {
    const std::size_t got = file.Read(buffer.get(), kBlock);
    if (got == 0) break;
    RunProgress::Tick();
    const char* const data = buffer.get();
    // Where the next LF, CR and Ctrl-Z of the block stand, `got` for none, -1 before the first
    // look; each is looked up again only once it has been passed, so the block is scanned about
    // once per special byte.
    std::ptrdiff_t nextLf = -1, nextCr = -1, nextZ = -1;
    auto find = [data, got](std::ptrdiff_t& cached, std::ptrdiff_t from, char c) {
      if (cached >= from) return cached;
      const void* hit = std::memchr(data + from, c, got - static_cast<std::size_t>(from));
      cached = hit ? static_cast<const char*>(hit) - data : static_cast<std::ptrdiff_t>(got);
      return cached;
    };
    auto nextTextStop = [&](std::size_t at) {
      const auto from = static_cast<std::ptrdiff_t>(at);
      return static_cast<std::size_t>(
          std::min({find(nextLf, from, '\n'), find(nextCr, from, '\r'), find(nextZ, from, 26)}));
    };
    if (!splitter.Split(data, got, nextTextStop, lines)) return;
  }
  splitter.Finish(lines);
}

}  // namespace tallisk

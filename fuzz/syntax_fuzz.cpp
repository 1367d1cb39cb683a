// Feeds arbitrary bytes to the syntax judge of one language: the whole file at once, the file in
// pieces, the file through the counter that hands the judge its blocks (also with its start
// read on opening, as a batch of files is read), and the file judged in parts cut at line starts
// (a few, and one at every line start), must give the same kinds, and code + comments + blanks
// must be the lines the line rules cut.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "core/run/count_file.h"
#include "core/run/syntax_parts.h"
#include "core/syntax/language.h"
#include "core/syntax/syntax_counter.h"
#include "started_input.h"
#include "support/line_model.h"
#include "support/memory_file.h"

namespace {

// The kinds of `content` fed in pieces of `piece` bytes, each with its own zeroed padding.
tallisk::LineKinds Judged(const tallisk::Language& language, const std::string& content,
                          std::size_t piece) {
  tallisk::LineKinds kinds;
  tallisk::SyntaxCounter judge(language, kinds);
  for (std::size_t at = 0; at < content.size(); at += piece) {
    std::string block = content.substr(at, piece);
    const std::size_t size = block.size();
    block.resize(size + tallisk::LineMaskPadding(0), '\0');
    judge.Feed(block.data(), size);
  }
  judge.Finish();
  return kinds;
}

}  // namespace

// Input: a byte choosing the language, a byte for the piece size, then the file's content.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const auto languages = tallisk::Languages();
  const tallisk::Language& language = languages[data[0] % languages.size()];
  const std::size_t piece = 1 + data[1] % 97;
  const std::string content(reinterpret_cast<const char*>(data) + 2, size - 2);

  const tallisk::LineKinds whole = Judged(language, content, content.size() + 1);
  const auto lines = static_cast<std::int64_t>(tallisk::testing::ModelLines(content).size());
  if (whole.Code + whole.Comments + whole.Blanks != lines) std::abort();
  if (!(Judged(language, content, piece) == whole)) std::abort();

  const auto same = [&](const tallisk::TCountStats& stats) {
    return stats.Lines == lines && stats.Code == whole.Code && stats.Comments == whole.Comments &&
           stats.Blanks == whole.Blanks;
  };
  tallisk::testing::MemoryInputFile file(content, piece);
  tallisk::TCountStats alone;
  tallisk::CountStream(file, tallisk::CountOptions{}, alone, &language);
  if (!same(alone)) std::abort();

  const std::unique_ptr<tallisk::InputFile> started = tallisk::fuzz::StartedInput(content, piece);
  tallisk::TCountStats inBatch;
  tallisk::CountStream(*started, tallisk::CountOptions{}, inBatch, &language);
  if (!same(inBatch)) std::abort();

  // Parts that begin anywhere: inside comments, literals and heredocs as much as in code.
  for (const std::size_t parts : {std::size_t{2} + piece % 5, content.size()}) {
    tallisk::testing::MemoryInputFile cut(content, piece);
    tallisk::TCountStats inParts;
    tallisk::CountScratch scratch;
    const tallisk::SyntaxSharing sharing{static_cast<unsigned>(std::max<std::size_t>(parts, 1)),
                                         (data[1] & 1) != 0};
    tallisk::CountSyntaxInParts(cut, language, sharing, tallisk::CountOptions{}, inParts, scratch,
                                nullptr, piece);
    if (!same(inParts)) std::abort();
  }
  return 0;
}

#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/scan/block_follower.h"
#include "core/scan/line_masks.h"
#include "core/syntax/language.h"
#include "core/syntax/syntax_scratch.h"

namespace tallisk {

// Lines by what they hold, as a language's syntax reads them across lines.
struct LineKinds {
  std::int64_t Code = 0;      // lines with any code, also with a comment after it
  std::int64_t Comments = 0;  // lines with comment text and no code
  std::int64_t Blanks = 0;    // lines with nothing above code 32

  friend bool operator==(const LineKinds&, const LineKinds&) = default;

  LineKinds& operator+=(const LineKinds& other) noexcept {
    Code += other.Code;
    Comments += other.Comments;
    Blanks += other.Blanks;
    return *this;
  }
};

// Follows one file through its language's comments and literals and sorts each of its lines into
// code, comment or blank, adding them to a LineKinds. The lines are those of LineCounter (LF or
// CR LF ends one, a lone CR is dropped, Ctrl-Z ends the file at a line's start and the line's text
// elsewhere), so Code + Comments + Blanks is the number of lines the file has.
//
// Between the bytes that matter in the current state (a comment's or a literal's first byte in
// code, its closing byte or escape inside it, and line ends) nothing is looked at one by one: the
// block scan marks those bytes, and the stretches between are judged from the masks.
class SyntaxCounter final : public BlockFollower {
 public:
  // Works in `scratch` where given, else in room of its own.
  SyntaxCounter(const Language& language, LineKinds& kinds, SyntaxScratch* scratch = nullptr);

  // Adds the bytes this language needs marked to a block scan's pattern.
  void AddToPattern(MaskPattern& pattern) const override;

  // Judges the next `size` bytes of the file, whose masks a scan with AddToPattern()'s bytes
  // made; the bytes must be followed by at least LineMaskPadding(0) zeroed ones.
  void Feed(const char* data, std::size_t size, const LineMasks& masks) override;

  // The same, scanning the block itself.
  void Feed(const char* data, std::size_t size);

  // Judges what is left at the end of the file.
  void Finish() override;

  // Appends a letter per line judged to `log`: "c" code, "m" comment, "b" blank when the line
  // ends in code; "C", "M", "B" when it ends inside a literal; "1", "2", "3" inside a block
  // comment. For comparisons line by line.
  void LogLines(std::string* log) noexcept { log_ = log; }

 private:
  // kQuoted: a literal whose closing byte the scan does not mark (Perl's own delimiters).
  enum class Mode { kCode, kLineComment, kBlockComment, kString, kHeredoc, kQuoted };

  void Judge(const char* data, std::size_t size, const LineMasks& masks);
  void JudgeScanned(const char* data, std::size_t size, bool last);
  std::size_t Run(const char* data, std::size_t size, const LineMasks& masks, std::size_t pos,
                  std::size_t limit, bool last);
  std::size_t CodeStep(const char* data, std::size_t q);
  std::size_t BlockStep(const char* data, std::size_t q);
  std::size_t StringStep(const char* data, std::size_t q);
  std::size_t MatchBlock(const char* data, std::size_t q, const BlockComment& block);
  std::size_t MatchLineComment(const char* data, std::size_t q, const LineComment& comment) const;
  std::size_t MatchString(const char* data, std::size_t q, const StringLiteral& literal,
                          bool& whole);
  std::size_t MatchHeredoc(const char* data, std::size_t q, const StringLiteral& literal);
  std::size_t MatchPerlQuote(const char* data, std::size_t q, const StringLiteral& literal);
  std::size_t HeredocEnd(const char* data, std::size_t pos) const;
  bool AtLineStart(const char* data, std::size_t q) const;
  char Before(const char* data, std::size_t q, std::size_t back) const;
  void ReadMode(const char* text);
  std::size_t Filter(const char* data, std::size_t size, char* out);
  void EndLine();
  void Remember(const char* data, std::size_t size);

  const Language& language_;
  LineKinds& kinds_;
  std::unique_ptr<SyntaxScratch> ownScratch_;
  SyntaxScratch& scratch_;
  MaskPattern pattern_;
  bool lineStartBlocks_ = false;

  Mode mode_ = Mode::kCode;
  std::string close_;  // what ends the current comment or literal
  std::string_view nestOpen_;
  bool nests_ = false;
  std::optional<bool> modeNests_;  // as the last "{$mode ...}" says, where there was one
  int depth_ = 0;
  bool directive_ = false;
  bool closeAtLineStart_ = false;
  char escape_ = 0;
  bool multiline_ = false;
  int parts_ = 0;        // closings still to come: two for s/a/b/ and tr/a/b/
  std::string heredoc_;  // the word that ends the heredoc whose lines follow this one
  bool heredocIndented_ = false;
  bool firstLine_ = true;
  bool fileStart_ = true;  // before the first byte, where a byte order mark may stand

  // The line being judged.
  bool lineCode_ = false;
  bool lineComment_ = false;
  bool lineOpen_ = false;  // some of it was seen
  bool checkLineStart_ = true;

  // Bytes of a rule that began too near a block's end, judged with the next block.
  std::string carry_;
  // The last bytes before the text being judged, for rules that look back.
  std::string behind_;

  // How the line rules left the raw bytes, for blocks that need them applied.
  bool atLineStart_ = true;
  bool skipping_ = false;  // after a Ctrl-Z inside a line, up to its LF
  bool pendingCr_ = false;
  bool ended_ = false;
  bool finished_ = false;
  std::string* log_ = nullptr;
};

}  // namespace tallisk

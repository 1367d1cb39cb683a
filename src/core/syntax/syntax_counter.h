#pragma once

#include <bitset>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include <string_view>
#include <vector>

#include "core/lines/line_splitter.h"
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
// code, comment or blank, adding them to a LineKinds. The lines are those LineSplitter cuts, whose
// bytes the judge is fed as the splitter leaves them, so Code + Comments + Blanks is the number
// of lines the file has.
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

  // Begins at a line start inside the file, in code, before the first Feed(): `before` holds the
  // bytes that precede it (its last ones are enough), for the rules that look back. So that a
  // file's parts can be judged apart.
  void StartAtLine(std::string_view before);

  // The literals of `language` that a part of a file may begin inside of and that judging the
  // part from code does not find again: those that one text both opens and closes, across lines
  // (Python's triple quotes), whose every later opening such a judge would take for a closing.
  static std::vector<const StringLiteral*> SymmetricLiterals(const Language& language);

  // After StartAtLine(): begins inside `literal`, one of SymmetricLiterals(), instead of code.
  void StartInLiteral(const StringLiteral& literal);

  // Whether this judge and `other`, of the same language, stand in the same state: fed the same
  // bytes from here on, they sort the lines alike and end alike.
  bool SameState(const SyntaxCounter& other) const;

 private:
  // kQuoted: a literal whose closing byte the scan does not mark (Perl's own delimiters).
  // kIndented: the lines of a block that ends where a line is indented less (YAML's |).
  enum class Mode { kCode, kLineComment, kBlockComment, kString, kHeredoc, kQuoted, kIndented };
  // How a heredoc's closing line may be indented.
  enum class Indent { kNone, kTabs, kBlanks };
  // A literal left for the code inside it (`${`), taken up again at its matching close.
  struct Frame {
    std::string close;
    char escape = 0;
    bool multiline = false;
    bool doubled = false;
    std::string_view codeOpen, codeClose;
    int depth = 0;  // brackets opened in the code since

    friend bool operator==(const Frame&, const Frame&) = default;
  };
  struct SplitLines;

  void Judge(const char* data, std::size_t size, const LineMasks& masks);
  void JudgeScanned(const char* data, std::size_t size, bool last);
  std::size_t Run(const char* data, std::size_t size, const LineMasks& masks, std::size_t pos,
                  std::size_t limit, bool last);
  std::size_t LineStartStep(const char* data, std::size_t pos, std::size_t limit);
  // Whether the lines between two marked bytes may be sorted without a look at each one.
  bool WholeLinesAllowed() const;
  // Judges [pos, q), where nothing but line ends matters in the current mode.
  void WholeLines(const LineMasks& masks, std::size_t pos, std::size_t q);
  void LogWholeLines(const LineMasks& masks, std::size_t from, std::size_t to);
  std::size_t NextInner(const LineMasks& masks, std::size_t pos, std::size_t limit,
                        std::size_t size) const;
  std::size_t CodeStep(const char* data, std::size_t q);
  std::size_t BlockStep(const char* data, std::size_t q);
  std::size_t StringStep(const char* data, std::size_t q);
  std::size_t QuotedStep(const char* data, std::size_t q);
  bool QuotedByte(char c) const;
  std::size_t NextBracket(const char* data, std::size_t from, std::size_t to) const;
  std::size_t NestStep(const char* data, std::size_t q);
  void OpenLiteral(const StringLiteral& literal);
  std::size_t Wait(std::size_t from, std::size_t more);

  // The lexers, each in a file of its own.
  std::size_t MatchBlock(const char* data, std::size_t q, const BlockComment& block);
  std::size_t MatchLineStartBlock(const char* data, std::size_t q, const BlockComment& block);
  std::size_t MatchLineComment(const char* data, std::size_t q, const LineComment& comment) const;
  std::size_t MatchString(const char* data, std::size_t q, const StringLiteral& literal,
                          bool& whole);
  std::size_t MatchCppRaw(const char* data, std::size_t q);
  std::size_t MatchRustRaw(const char* data, std::size_t q);
  std::size_t MatchQuoteRun(const char* data, std::size_t q, const StringLiteral& literal);
  std::size_t MatchHeredoc(const char* data, std::size_t q, const StringLiteral& literal);
  std::size_t MatchShellHeredoc(const char* data, std::size_t q, const StringLiteral& literal);
  std::size_t MatchPhpHeredoc(const char* data, std::size_t q, const StringLiteral& literal);
  void StartHeredoc(const char* word, std::size_t size, Indent indent, bool flexible);
  std::size_t HeredocEnd(const char* data, std::size_t pos);
  std::size_t MatchPerlQuote(const char* data, std::size_t q, const StringLiteral& literal);
  std::size_t MatchPercent(const char* data, std::size_t q);
  std::size_t MatchRegex(const char* data, std::size_t q, const StringLiteral& literal);
  // What may stand at a "/" or "%": an operand, a method's argument (Ruby), or neither.
  enum class Operand { kNo, kYes, kArgument };
  Operand OperandMayFollow(const char* data, std::size_t q) const;
  std::size_t ClosesOnLine(const char* data, std::size_t from, char open, char close);
  std::size_t MatchBlockScalar(const char* data, std::size_t q, const StringLiteral& literal);
  std::size_t IndentedStep(const char* data, std::size_t pos);
  std::size_t MatchQuasiQuote(const char* data, std::size_t q);
  void ReadPragma(const char* text);
  void ReadMode(const char* text);
  std::size_t EmbeddedStart(const char* data, std::size_t q);
  bool EmbeddedEnd(const char* data, std::size_t q);
  std::size_t EmbeddedBegin(std::size_t q);

  bool AtLineStart(const char* data, std::size_t q) const;
  char Before(const char* data, std::size_t q, std::size_t back) const;
  void EndLine();
  void OpenLines();
  void Remember(const char* data, std::size_t size);

  const Language& language_;
  const Language* current_;  // the language of the part being judged (a script's in HTML)
  const Language* embeddedIn_ = nullptr;        // the file's own language while in such a part
  std::string embeddedClose_;                   // "</script" and the like
  const EmbeddedLanguage* startTag_ = nullptr;  // a part's start tag, before its ">"
  const Language* partLanguage_ = nullptr;      // that part's language
  LineKinds& kinds_;
  std::unique_ptr<SyntaxScratch> ownScratch_;
  SyntaxScratch& scratch_;
  MaskPattern pattern_;
  std::bitset<256> codeByte_;  // the bytes of the pattern's code mask
  bool lineStartBlocks_ = false;
  bool countIndent_ = false;  // a block scalar's lines are told by their indent
  bool spaceArgs_ = false;    // Ruby's `name %w(a)`, `name /re/`: an argument, no operator

  Mode mode_ = Mode::kCode;
  std::string close_;  // what ends the current comment or literal
  std::string_view nestOpen_;
  bool nests_ = false;
  std::optional<bool> modeNests_;  // as the last "{$mode ...}" says, where there was one
  bool quasiQuotes_ = false;       // a "{-# LANGUAGE QuasiQuotes #-}" was seen
  int depth_ = 0;
  bool directive_ = false;
  bool closeAtLineStart_ = false;
  bool splices_ = false;  // the current line comment goes on past a line ending in a backslash
  bool carried_ = false;  // this line is such a comment's, carried on from the line before
  char escape_ = 0;
  bool multiline_ = false;
  bool doubled_ = false;
  std::string_view codeOpen_, codeClose_;  // of the current literal
  std::vector<Frame> frames_;              // literals whose code part is being judged
  int parts_ = 0;                          // closings still to come: two for s/a/b/ and tr/a/b/
  char quoteOpen_ = 0;         // a kQuoted literal's opening bracket, which nests; 0 for none
  bool regexClasses_ = false;  // a "[...]" in the literal holds its closing byte
  bool inClass_ = false;       // inside one
  std::string heredoc_;        // the word that ends the heredoc whose lines follow this one
  Indent heredocIndent_ = Indent::kNone;
  bool heredocFlexible_ = false;
  bool blockScalar_ = false;      // this line opened a block scalar: its lines start with the next
  std::size_t lineIndent_ = 0;    // the blanks at the current line's start so far
  std::size_t parentIndent_ = 0;  // a block scalar's key's indent
  std::size_t blockIndent_ = 0;   // its lines' indent, 0 before its first line with text
  bool firstLine_ = true;
  bool fileStart_ = true;  // before the first byte, where a byte order mark may stand

  // The line being judged.
  bool lineCode_ = false;
  bool lineComment_ = false;
  bool checkLineStart_ = true;
  bool startRules_ = false;  // whether each line's start is to be checked
  bool opensLines_ = false;  // a heredoc or a block scalar waits for its lines

  // Bytes of a rule that began too near a block's end, judged with the next block.
  std::string carry_;
  std::size_t need_ = 0;  // how many bytes from its start that rule wants
  // The last bytes before the text being judged, for rules that look back.
  std::string behind_;
  // The bytes being judged, for rules that read up to an end of their own.
  std::size_t size_ = 0;
  bool last_ = false;

  // Where the lines of the blocks fed stand, as the line rules split them.
  LineSplitter splitter_;
  bool ended_ = false;
  bool finished_ = false;
  std::string* log_ = nullptr;
};

}  // namespace tallisk

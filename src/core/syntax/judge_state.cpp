// Where the judge stands between two bytes of a file: how a file's parts, judged apart from an
// assumed state, are told to fit the state the part before really ended in.
#include <tuple>
#include <vector>

#include "core/syntax/lexing.h"
#include "core/syntax/syntax_counter.h"

namespace tallisk {

void SyntaxCounter::StartAtLine(std::string_view before) {
  fileStart_ = false;
  firstLine_ = false;  // no shebang past the first line
  behind_.assign(
      before.substr(before.size() > lexing::kBehind ? before.size() - lexing::kBehind : 0));
}

std::vector<const StringLiteral*> SyntaxCounter::SymmetricLiterals(const Language& language) {
  std::vector<const StringLiteral*> found;
  for (const StringLiteral& literal : language.strings) {
    if (literal.delimiting == Delimiting::kFixed && literal.multiline && !literal.open.empty() &&
        literal.open == literal.close) {
      found.push_back(&literal);
    }
  }
  return found;
}

void SyntaxCounter::StartInLiteral(const StringLiteral& literal) {
  close_.assign(literal.close);
  OpenLiteral(literal);
}

bool SyntaxCounter::SameState(const SyntaxCounter& other) const {
  // Every member that judging changes, and none of where the counts go or the scratch. A member
  // added to the judge's state belongs here too.
  const auto always = [](const SyntaxCounter& j) {
    return std::tie(j.current_, j.embeddedIn_, j.startTag_, j.mode_, j.frames_, j.modeNests_,
                    j.quasiQuotes_, j.heredoc_, j.blockScalar_, j.lineIndent_, j.firstLine_,
                    j.fileStart_, j.lineCode_, j.lineComment_, j.checkLineStart_, j.startRules_,
                    j.opensLines_, j.carry_, j.need_, j.behind_, j.splitter_, j.ended_, j.finished_,
                    j.carried_);
  };
  // What a comment or a literal is read by: each opening sets all of it that its mode reads,
  // so the rest is left over from an earlier one and tells nothing. The views into the table
  // are compared by their text.
  const auto comment = [](const SyntaxCounter& j) {
    return std::tie(j.close_, j.depth_, j.nests_, j.nestOpen_, j.directive_, j.closeAtLineStart_);
  };
  const auto string = [](const SyntaxCounter& j) {
    return std::tie(j.close_, j.escape_, j.multiline_, j.doubled_, j.codeOpen_, j.codeClose_);
  };
  const auto quoted = [](const SyntaxCounter& j) {
    return std::tie(j.close_, j.escape_, j.multiline_, j.quoteOpen_, j.parts_, j.regexClasses_,
                    j.inClass_, j.depth_);
  };
  if (&language_ != &other.language_ || always(*this) != always(other)) return false;
  switch (mode_) {
    case Mode::kBlockComment:
      if (comment(*this) != comment(other)) return false;
      break;
    case Mode::kString:
      if (string(*this) != string(other)) return false;
      break;
    case Mode::kQuoted:
      if (quoted(*this) != quoted(other)) return false;
      break;
    case Mode::kLineComment:
      if (splices_ != other.splices_) return false;
      break;
    default:
      break;
  }
  // The same for the parts of state that only a heredoc, a block scalar or an embedded part
  // reads while it lasts.
  if (!heredoc_.empty() &&
      (heredocIndent_ != other.heredocIndent_ || heredocFlexible_ != other.heredocFlexible_)) {
    return false;
  }
  if ((blockScalar_ || mode_ == Mode::kIndented) &&
      (parentIndent_ != other.parentIndent_ || blockIndent_ != other.blockIndent_)) {
    return false;
  }
  if (embeddedIn_ && embeddedClose_ != other.embeddedClose_) return false;
  return !startTag_ || partLanguage_ == other.partLanguage_;
}

}  // namespace tallisk

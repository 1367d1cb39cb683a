/*
 * Compiles ignore patterns once and then matches names and paths against them. GlobPart turns the
 * text of one part into tokens, with byte sets kept aside as bitmaps, and PathGlob cuts a pattern
 * into such parts. Both Matches methods first refuse input that is too short, then walk pattern
 * and input together, and on a mismatch return to the last star, or the last "**", and let it take
 * one item more.
 */
#include "core/git/git_glob.h"

#include <cctype>
#include <string>

#include "platform/path_parts.h"

namespace tallisk {
namespace {

using Set = std::array<std::uint64_t, 4>;

// Four words of 64 bits hold one bit per byte value: "a" (97) is bit 33 of word 1.
void Add(Set& set, unsigned char byte) {
  set[byte >> 6] |= std::uint64_t{1} << (byte & 63);
}

bool Has(const Set& set, unsigned char byte) {
  return (set[byte >> 6] >> (byte & 63)) & 1;
}

// Adds the bytes of the POSIX class `name` ("alpha"); false for a name git does not know.
bool AddClass(Set& set, std::string_view name) {
  int (*test)(int) = nullptr;
  if (name == "alnum") test = isalnum;
  if (name == "alpha") test = isalpha;
  if (name == "blank") test = isblank;
  if (name == "cntrl") test = iscntrl;
  if (name == "digit") test = isdigit;
  if (name == "graph") test = isgraph;
  if (name == "lower") test = islower;
  if (name == "print") test = isprint;
  if (name == "punct") test = ispunct;
  if (name == "space") test = isspace;
  if (name == "upper") test = isupper;
  if (name == "xdigit") test = isxdigit;
  if (!test) return false;
  // Only ASCII belongs to a class, as in the C locale git matches in.
  for (int byte = 0; byte < 128; ++byte) {
    if (test(byte)) Add(set, static_cast<unsigned char>(byte));
  }
  return true;
}

}  // namespace

// For "**" the flag is set and the text still becomes tokens, a single star. The loop ends at the
// first error, and Matches then refuses every name whatever tokens were gathered.
GlobPart::GlobPart(std::string_view glob) : anyParts_(glob == "**") {
  for (std::size_t at = 0; at < glob.size() && !broken_; ++at) {
    const auto c = static_cast<unsigned char>(glob[at]);
    if (c == '*') {
      // A run of stars is one.
      if (tokens_.empty() || tokens_.back().kind != Token::Kind::kStar)
        tokens_.push_back({Token::Kind::kStar});
    } else if (c == '?') {
      tokens_.push_back({Token::Kind::kAny});
    } else if (c == '\\') {
      if (++at == glob.size()) broken_ = true;
      if (!broken_) tokens_.push_back({Token::Kind::kByte, static_cast<unsigned char>(glob[at])});
    } else if (c == '[') {
      Set set{};
      std::size_t p = at + 1;
      bool negated = false;
      if (p < glob.size() && (glob[p] == '!' || glob[p] == '^')) {
        negated = true;
        ++p;
      }
      // The byte from which a following "-" would start a range; it is -1 at the start and after a
      // range or a class, where "-" stands for itself.
      int previous = -1;
      bool closed = false;
      // `first` lets "]" be a member when it leads the set, also after the negation: "[]a]" holds
      // "]" and "a".
      for (bool first = true; p < glob.size(); ++p, first = false) {
        auto b = static_cast<unsigned char>(glob[p]);
        if (b == ']' && !first) {
          closed = true;
          break;
        }
        if (b == '\\') {
          if (++p == glob.size()) break;
          b = static_cast<unsigned char>(glob[p]);
          Add(set, b);
          previous = b;
        } else if (b == '-' && previous >= 0 && p + 1 < glob.size() && glob[p + 1] != ']') {
          auto last = static_cast<unsigned char>(glob[++p]);
          if (last == '\\') {
            if (++p == glob.size()) break;
            last = static_cast<unsigned char>(glob[p]);
          }
          // `byte` is an int so that a range up to 255 ends. A range that runs backwards, as in
          // "[c-a]", adds nothing here, and "c" is in the set from its own turn.
          for (int byte = previous; byte <= last; ++byte)
            Add(set, static_cast<unsigned char>(byte));
          previous = -1;
        } else if (b == '[' && p + 1 < glob.size() && glob[p + 1] == ':') {
          const std::size_t end = glob.find(":]", p + 2);
          if (end == std::string_view::npos) {
            Add(set, b);  // no class after all: "[" is a byte of the set
            previous = b;
            continue;
          }
          if (!AddClass(set, glob.substr(p + 2, end - p - 2))) {
            broken_ = true;
            break;
          }
          // Stops on the "]" of ":]"; the loop's own step moves past it.
          p = end + 1;
          previous = -1;
        } else {
          Add(set, b);
          previous = b;
        }
      }
      if (!closed) {
        broken_ = true;
        break;
      }
      if (negated) {
        for (std::uint64_t& word : set) word = ~word;
      }
      tokens_.push_back({Token::Kind::kSet, 0, static_cast<std::uint32_t>(sets_.size())});
      sets_.push_back(set);
      at = p;
    } else {
      tokens_.push_back({Token::Kind::kByte, c});
    }
  }
  // Each token but a star takes exactly one byte, so "a*b?" needs 3.
  for (const Token& token : tokens_) least_ += token.kind != Token::Kind::kStar;
}

bool GlobPart::Matches(std::string_view name) const {
  if (broken_ || name.size() < least_) return false;
  const auto one = [this](const Token& token, unsigned char byte) {
    switch (token.kind) {
      case Token::Kind::kByte:
        return token.byte == byte;
      case Token::Kind::kAny:
        return true;
      case Token::Kind::kSet:
        return Has(sets_[token.set], byte);
      case Token::Kind::kStar:
        break;
    }
    return false;
  };
  // With backtracking to the last star only: what an earlier star would take, the last takes
  // as well, so no other choice can match where this fails.
  std::size_t t = 0, n = 0;
  std::size_t star = tokens_.size(), starName = 0;
  while (n < name.size()) {
    if (t < tokens_.size() && tokens_[t].kind == Token::Kind::kStar) {
      // The star first takes nothing; each return to it gives it one byte more. For "*ab" on
      // "aab", "b" fails at the second "a", the star takes the first, and the rest matches.
      star = t++;
      starName = n;
    } else if (t < tokens_.size() && one(tokens_[t], static_cast<unsigned char>(name[n]))) {
      ++t;
      ++n;
    } else if (star != tokens_.size()) {
      t = star + 1;
      n = ++starName;
    } else {
      return false;
    }
  }
  while (t < tokens_.size() && tokens_[t].kind == Token::Kind::kStar) ++t;
  return t == tokens_.size();
}

PathGlob::PathGlob(std::string_view glob) {
  while (!glob.empty()) {
    GlobPart part(TakePart(glob));
    if (part.IsAnyParts() && !parts_.empty() && parts_.back().IsAnyParts()) continue;
    fixed_ += !part.IsAnyParts();
    parts_.push_back(std::move(part));
  }
  endsAnyParts_ = !parts_.empty() && parts_.back().IsAnyParts();
}

bool PathGlob::Matches(std::string_view path) const {
  std::vector<std::string_view> names;
  for (std::string_view rest = path; !rest.empty();) names.push_back(TakePart(rest));
  // A "**" at the end stands for one part and then any number.
  if (names.size() < fixed_ + (endsAnyParts_ ? 1 : 0)) return false;
  // The same backtracking as GlobPart's, over parts, "**" in the place of a star.
  std::size_t g = 0, n = 0;
  std::size_t star = parts_.size(), starName = 0;
  const std::size_t lastFixed = endsAnyParts_ ? parts_.size() - 1 : parts_.size();
  while (n < names.size()) {
    if (g < lastFixed && parts_[g].IsAnyParts()) {
      star = g++;
      starName = n;
    } else if (g < lastFixed && parts_[g].Matches(names[n])) {
      ++g;
      ++n;
    } else if (g == lastFixed && endsAnyParts_) {
      return true;  // the rest, one part at least, is what the last "**" holds
    } else if (star != parts_.size()) {
      g = star + 1;
      n = ++starName;
    } else {
      return false;
    }
  }
  while (g < lastFixed && parts_[g].IsAnyParts()) ++g;
  // With a closing "**", running out of names here means none was left for it, so the path fails.
  return g == lastFixed && !endsAnyParts_;
}

}  // namespace tallisk

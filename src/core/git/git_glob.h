#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace tallisk {

// One part of an ignore pattern (between "/"), read as git's wildmatch reads it: "*" any run
// of bytes, "?" one byte, "[...]" one byte of a set ("!" or "^" first negates it; ranges,
// "[:alpha:]" and the other classes of POSIX, "\" escapes), "\" takes the next byte as itself.
// A part that git cannot read (a "[" never closed, a "\" at its end) matches nothing.
class GlobPart {
 public:
  explicit GlobPart(std::string_view glob);

  // Whether `name` matches the whole part. Takes time linear in the part and the name for
  // most parts, and never more than their product; a part that needs more bytes than the name
  // has is refused at once.
  bool Matches(std::string_view name) const;

  // Whether the part is "**" alone, which in a path matches any number of parts.
  bool IsAnyParts() const { return anyParts_; }

 private:
  struct Token {
    enum class Kind : std::uint8_t { kByte, kAny, kSet, kStar } kind;
    unsigned char byte = 0;
    std::uint32_t set = 0;  // index into sets_
  };
  std::vector<Token> tokens_;
  std::vector<std::array<std::uint64_t, 4>> sets_;
  std::size_t least_ = 0;  // bytes a matching name has at least
  bool broken_ = false;
  bool anyParts_ = false;
};

// A pattern of several parts, matched part by part against a relative path: a part "**" matches
// any number of parts, also none, except at the end, where it needs one ("a/**" is what a holds).
class PathGlob {
 public:
  explicit PathGlob(std::string_view glob);

  // Whether `path` (relative, no "/" at either end; "" for none) matches. Takes time in the
  // product of the parts of both at most, each part judged as GlobPart judges it.
  bool Matches(std::string_view path) const;

 private:
  std::vector<GlobPart> parts_;  // runs of "**" folded into one
  bool endsAnyParts_ = false;    // the last part was "**": it needs one part of the path
  std::size_t fixed_ = 0;        // parts that are not "**"
};

}  // namespace tallisk

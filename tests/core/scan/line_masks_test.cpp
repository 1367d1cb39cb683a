// Every compiled variant of the block scan that this processor runs, against a byte-by-byte
// reading of what the masks mean.
#include "core/scan/line_masks.h"

#include <gtest/gtest.h>

#include <cctype>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "core/scan/vector_unit.h"

namespace tallisk {
namespace {

// Each mask holds one bit for each byte of the data, 64 to a word, lowest bit first: byte 70 is
// bit 6 of word 1. The model and the scan each fill one of these.
struct Masks {
  explicit Masks(std::size_t size)
      : textStops((size + 63) / 64),
        lineFeed(textStops.size()),
        loneCrOrCtrlZ(textStops.size()),
        text(textStops.size()),
        opener(textStops.size()),
        marker(textStops.size()),
        candidate(textStops.size()),
        code(textStops.size()),
        inner(textStops.size()) {}
  // textStops must stay the first member: members are built in the order of their declaration, and
  // the others take their length from it. The length rounds up, so 0 bytes need no word, 64 bytes
  // one and 65 bytes two.
  std::vector<std::uint64_t> textStops, lineFeed, loneCrOrCtrlZ, text, opener, marker, candidate,
      code, inner;
  bool operator==(const Masks&) const = default;
};

bool Same(char a, char b) {
  return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
}

// The answer the scans are held to, read one byte at a time without padding: a rule that looks
// past the end either fails or sees a zero byte, as Scan's padding would give. Bits past the
// data's end are never set, so a scan that leaves stray bits in its last word fails the
// comparison.
Masks Model(const std::string& data, const MaskPattern& pattern) {
  Masks masks(data.size());
  for (std::size_t i = 0; i < data.size(); ++i) {
    const std::uint64_t bit = std::uint64_t{1} << (i % 64);
    const char c = data[i];
    if (c == '\n' || c == '\r' || c == 26) masks.textStops[i / 64] |= bit;
    if (c == '\n') masks.lineFeed[i / 64] |= bit;
    // The last byte has no follower, so a CR there counts as lone: "a\r" sets bit 1, "a\r\n" sets
    // none.
    const bool lfFollows = i + 1 < data.size() && data[i + 1] == '\n';
    if (c == 26 || (c == '\r' && !lfFollows)) masks.loneCrOrCtrlZ[i / 64] |= bit;
    // As a signed char 0x80 would be negative and pass for a blank; the cast makes it 128, which
    // is text.
    if (static_cast<unsigned char>(c) > 32) masks.text[i / 64] |= bit;
    const char next = i + 1 < data.size() ? data[i + 1] : '\0';
    // The bit goes to the first byte of the pair. A brace is an opener only right before a line
    // end, so "{\n" is marked and "{ \n" is not.
    if ((pattern.openLine && c == '/' && next == '/') ||
        (pattern.openBlock && c == '/' && next == '*') ||
        (pattern.openBrace && c == '{' && (next == '\n' || next == '\r'))) {
      masks.opener[i / 64] |= bit;
    }
    if (pattern.markerSize > 0 && i + pattern.markerSize <= data.size() &&
        data.compare(i, pattern.markerSize, pattern.marker, pattern.markerSize) == 0) {
      masks.marker[i / 64] |= bit;
    }
    bool confirmed = true;
    for (std::size_t j = 0; j < pattern.confirmSize; ++j) {
      const char at = i + j < data.size() ? data[i + j] : '\0';
      confirmed = confirmed && Same(at, pattern.confirmLower[j]);
    }
    // For "aab" with otherAt 2, "aSb" is a candidate by its first and last bytes; with a
    // confirmSize of 3 the S rules it out.
    if (pattern.searchSize > 0 && i + pattern.otherAt < data.size() &&
        Same(c, pattern.firstLower) && Same(data[i + pattern.otherAt], pattern.otherLower) &&
        confirmed) {
      masks.candidate[i / 64] |= bit;
    }
    const std::string_view codeBytes(pattern.codeBytes, pattern.codeCount);
    const std::string_view innerBytes(pattern.innerBytes, pattern.innerCount);
    if (codeBytes.find(c) != std::string_view::npos) masks.code[i / 64] |= bit;
    if (innerBytes.find(c) != std::string_view::npos) masks.inner[i / 64] |= bit;
  }
  return masks;
}

// Runs one variant on a padded copy of the data. The padding grows out of the search length and is
// zeroed, so that bytes read past the end cannot match by chance.
Masks Scan(VectorUnit unit, const std::string& data, const MaskPattern& pattern) {
  std::vector<char> padded(data.begin(), data.end());
  padded.resize(data.size() + LineMaskPadding(pattern.searchSize), '\0');
  Masks masks(data.size());
  ComputeLineMasksWith(
      unit, padded.data(), data.size(), pattern,
      LineMasks{masks.textStops.data(), masks.lineFeed.data(), masks.loneCrOrCtrlZ.data(),
                masks.text.data(), masks.opener.data(), masks.marker.data(), masks.candidate.data(),
                masks.code.data(), masks.inner.data()});
  return masks;
}

MaskPattern Pattern(std::string marker, std::string search, std::size_t otherAt,
                    std::string openers = "", std::size_t confirm = 0) {
  MaskPattern pattern;
  pattern.openLine = openers.find("//") != std::string::npos;
  pattern.openBlock = openers.find("/*") != std::string::npos;
  pattern.openBrace = openers.find('{') != std::string::npos;
  pattern.markerSize = marker.size();
  for (std::size_t i = 0; i < marker.size(); ++i) pattern.marker[i] = marker[i];
  pattern.searchSize = search.size();
  if (!search.empty()) {
    pattern.firstLower = static_cast<char>(std::tolower(search[0]));
    pattern.firstUpper = static_cast<char>(std::toupper(search[0]));
    pattern.otherAt = otherAt;
    pattern.otherLower = static_cast<char>(std::tolower(search[otherAt]));
    pattern.otherUpper = static_cast<char>(std::toupper(search[otherAt]));
  }
  pattern.confirmSize = confirm;
  for (std::size_t i = 0; i < confirm; ++i) {
    pattern.confirmLower[i] = static_cast<char>(std::tolower(search[i]));
    pattern.confirmUpper[i] = static_cast<char>(std::toupper(search[i]));
  }
  return pattern;
}

MaskPattern SyntaxPattern(std::string code, std::string inner) {
  MaskPattern pattern;
  pattern.codeCount = code.size();
  code.copy(pattern.codeBytes, code.size());
  pattern.innerCount = inner.size();
  inner.copy(pattern.innerBytes, inner.size());
  return pattern;
}

TEST(LineMasksTest, EveryVariantThisProcessorRunsAgreesWithTheBytes) {
  const MaskPattern patterns[] = {Pattern("", "", 0),
                                  Pattern("/", "", 0, "//"),
                                  Pattern("//", "class", 4, "// /* {"),
                                  Pattern("{", "aab", 2, "{"),
                                  Pattern("//", "class", 4, "", 5),
                                  Pattern("", "aab", 2, "", 3),
                                  Pattern("", "cLAss/*aAbBsScClL/ /*({aAbBcClLs", 31, "", 32),
                                  Pattern("/*", "", 0, "/*"),
                                  Pattern("(*", "a", 0),
                                  SyntaxPattern("/\"'", "*\\\"')"),
                                  SyntaxPattern("{(/'-[=#", "}*'\x80\xff\t\x01")};
  std::mt19937 random(11);
  const std::string alphabet = "\n\r\x1a/ /*({aAbBcClLsS\x80\xff\t\x01!";
  // Counts on the units' values rising by one from 0. A unit above the best may use instructions
  // this processor lacks, so the loop stops there.
  for (int unit = 0; unit <= static_cast<int>(BestVectorUnit()); ++unit) {
    SCOPED_TRACE(unit);
    for (int round = 0; round < 200; ++round) {
      std::string data(random() % 300, ' ');
      for (char& c : data) c = alphabet[random() % alphabet.size()];
      for (const MaskPattern& pattern : patterns) {
        const Masks scanned = Scan(static_cast<VectorUnit>(unit), data, pattern);
        const Masks expected = Model(data, pattern);
        SCOPED_TRACE(::testing::Message() << "round " << round);
        ASSERT_EQ(scanned.textStops, expected.textStops);
        ASSERT_EQ(scanned.lineFeed, expected.lineFeed);
        ASSERT_EQ(scanned.loneCrOrCtrlZ, expected.loneCrOrCtrlZ);
        ASSERT_EQ(scanned.text, expected.text);
        ASSERT_EQ(scanned.opener, expected.opener);
        ASSERT_EQ(scanned.marker, expected.marker);
        ASSERT_EQ(scanned.candidate, expected.candidate);
        ASSERT_EQ(scanned.code, expected.code);
        ASSERT_EQ(scanned.inner, expected.inner);
      }
    }
  }
}

TEST(LineMasksTest, LoneCrsOfEveryVariantAgreeWithTheBytes) {
  std::mt19937 random(12);
  // CR is three of the eight bytes, so runs of CRs are common. The space after \x1a also ends the
  // escape, which would otherwise take the a and b as hex digits.
  const std::string alphabet = "\r\r\r\n\x1a ab";
  for (int unit = 0; unit <= static_cast<int>(BestVectorUnit()); ++unit) {
    for (int round = 0; round < 300; ++round) {
      std::string data(1 + random() % 300, ' ');
      for (char& c : data) c = alphabet[random() % alphabet.size()];
      std::vector<std::uint64_t> expected((data.size() + 63) / 64);
      // The last byte is left out, so a CR there is not reported, and neither is one before
      // Ctrl-Z; loneCrOrCtrlZ marks both. "\r\r\n" gives bit 0 alone, as the second CR belongs to
      // the LF.
      for (std::size_t i = 0; i + 1 < data.size(); ++i) {
        if (data[i] == '\r' && data[i + 1] != '\n' && data[i + 1] != 26) {
          expected[i / 64] |= std::uint64_t{1} << (i % 64);
        }
      }
      std::vector<char> padded(data.begin(), data.end());
      padded.resize(data.size() + LineMaskPadding(0), '\0');
      std::vector<std::uint64_t> scanned(expected.size());
      ComputeLoneCrsWith(static_cast<VectorUnit>(unit), padded.data(), data.size(), scanned.data());
      ASSERT_EQ(scanned, expected) << "unit " << unit << " round " << round;
    }
  }
}

}  // namespace
}  // namespace tallisk

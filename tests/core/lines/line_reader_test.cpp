/*
 * Runs byte strings through ReadLines and compares the lines it hands over with a table of
 * expected ones. Collector joins the pieces given to Bytes until End closes the line. The table is
 * run at several read sizes, so that a CR LF pair or a Ctrl-Z also falls on a block border, and a
 * last test bounds the size of a single piece.
 */
#include "core/lines/line_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/memory_file.h"

namespace tallisk {
namespace {

// Only lines is compared, so text that is never closed by End would be missing from the result.
struct Collector {
  void Bytes(const char* data, std::size_t size) { current.append(data, size); }
  void End() {
    lines.push_back(current);
    current.clear();
  }
  std::string current;
  std::vector<std::string> lines;
};

struct Case {
  const char* name;
  std::string input;
  std::vector<std::string> lines;

  friend void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }
};

// Kept apart from the text around it because a hex escape takes in each hex digit that follows:
// "\x1ab" would not be Ctrl-Z and b.
const std::string kZ(1, '\x1a');

const Case kCases[] = {
    {"EmptyFileHasNoLines", "", {}},
    {"OneLineEnd", "\n", {""}},
    {"LastLineWithoutEnd", "a\nb", {"a", "b"}},
    {"EndAtEndAddsNoEmptyLine", "a\nb\n", {"a", "b"}},
    {"CrLf", "a\r\nb\r\n", {"a", "b"}},
    {"MixedEnds", "a\r\nb\nc\r\n\n", {"a", "b", "c", ""}},
    {"LoneCrIsDropped", "ab\rcd\n", {"abcd"}},
    {"CrBeforeCrLf", "a\r\r\nb", {"a", "b"}},
    {"CrAtEndOfFile", "a\r", {"a"}},
    {"OnlyCr", "\r", {""}},
    {"CtrlZAtLineStartEndsFile", "a\n" + kZ + "b\nc\n", {"a"}},
    {"CtrlZFirstByte", kZ + "a\n", {}},
    {"CtrlZInsideLineEndsItsText", "ab" + kZ + "cd\nef\n", {"ab", "ef"}},
    {"CtrlZInsideLastLine", "ab" + kZ + "cd", {"ab"}},
    {"CtrlZAfterDroppedCrIsInsideLine", "\r" + kZ + "x\ny", {"", "y"}},
    {"CtrlZSkipsUpToLfOfCrLf", "a" + kZ + "b\r\nc", {"a", "c"}},
    {"NulAndHighBytesStay",
     std::string("a\0\xff\xc3\xa4", 5) + "\n",
     {std::string("a\0\xff\xc3\xa4", 5)}},
    {"BlankLines", "\n\n\n", {"", "", ""}},
};

class LineReaderTest : public ::testing::TestWithParam<Case> {};

TEST_P(LineReaderTest, SplitsLikeTheRulesAtEveryBlockSize) {
  const Case& c = GetParam();
  // With a chunk of 1 a CR is always read apart from its LF.
  for (std::size_t chunk : {1u, 2u, 3u, 7u, 1u << 20}) {
    testing::MemoryInputFile file(c.input, chunk);
    Collector collector;
    ReadLines(file, collector);
    EXPECT_EQ(collector.lines, c.lines) << "chunk " << chunk;
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, LineReaderTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LineReaderTest, LongLineArrivesInPiecesNotWhole) {
  const std::string line(300000, 'x');
  testing::MemoryInputFile file(line + "\n", 1 << 20);
  // 300000 bytes in pieces of at most 65536 need five calls of Bytes or more, but one End.
  struct {
    void Bytes(const char*, std::size_t size) {
      largest = std::max(largest, size);
      total += size;
    }
    void End() { ++ends; }
    std::size_t largest = 0, total = 0, ends = 0;
  } probe;
  ReadLines(file, probe);
  EXPECT_EQ(probe.total, line.size());
  EXPECT_EQ(probe.ends, 1u);
  EXPECT_LE(probe.largest, 64u * 1024u);
}

}  // namespace
}  // namespace tallisk

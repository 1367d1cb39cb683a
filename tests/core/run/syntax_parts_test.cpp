// A file judged by its syntax in parts cut at line starts, each part from code, chained in order:
// against the same file judged as one stream, with cuts inside comments, literals, heredocs and
// nested comments, and on the sample files of every language.
#include "core/run/syntax_parts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "core/run/count_file.h"
#include "core/syntax/language_detect.h"
#include "core/syntax/syntax_pattern.h"
#include "support/memory_file.h"

namespace tallisk {
namespace {

// Shares the parts among a few threads of its own.
class ThreadSharer final : public PartSharer {
 public:
  unsigned Threads() const override { return 4; }
  void Share(unsigned parts, const PartCount& count, CountScratch& mine,
             const InputFile& /*file*/) override {
    std::atomic<unsigned> next = 0;
    const auto work = [&](CountScratch& scratch) {
      for (unsigned i; (i = next++) < parts;) count(i, scratch, nullptr);
    };
    std::vector<CountScratch> scratches(Threads() - 1);
    std::vector<std::thread> threads;
    for (CountScratch& scratch : scratches) threads.emplace_back(work, std::ref(scratch));
    work(mine);
    for (std::thread& thread : threads) thread.join();
  }
};

TCountStats Whole(const Language& language, const std::string& content) {
  testing::MemoryInputFile file(content, 1 << 20);
  TCountStats stats;
  CountStream(file, CountOptions{}, stats, &language);
  return stats;
}

// The file in as many parts as it has line starts: every line start is a cut.
TCountStats AtEveryLine(const Language& language, const std::string& content, std::size_t window,
                        bool inLiterals, PartSharer* sharer = nullptr,
                        std::size_t chunk = 1 << 20) {
  testing::MemoryInputFile file(content, chunk);
  TCountStats stats;
  CountScratch scratch;
  const auto parts = static_cast<unsigned>(std::max<std::size_t>(content.size(), 1));
  CountSyntaxInParts(file, language, {parts, inLiterals}, CountOptions{}, stats, scratch, sharer,
                     window);
  return stats;
}

constexpr std::int64_t kWindow = 1024;

void PrintStats(const TCountStats& s, std::ostream* os) {
  *os << "lines " << s.Lines << " code " << s.Code << " comments " << s.Comments << " blanks "
      << s.Blanks << " chars " << s.Chars;
}

struct PartsCase {
  const char* name;
  const char* language;  // the table's id
  std::string content;
  friend void PrintTo(const PartsCase& c, std::ostream* os) { *os << c.name; }
};

class SyntaxPartsTest : public ::testing::TestWithParam<PartsCase> {};

// Files whose lines begin inside something that outlasts them: a part that assumes code there
// is wrong, and the chaining must judge it again from the true state.
const PartsCase kCases[] = {
    {"BlockCommentOverManyLines", "cpp",
     "int a;\n/* one\n   \"two\n   'three\n\n   four */ int b;\n// x\nint c; /* y\n*/\n"},
    {"CommentOpenedByTheLineBefore", "c", "x = 1; /*\n/*\n*/ y = \"/*\";\nz /* */ = 2;\n"},
    {"RawStringWithCommentsInside", "cpp",
     "auto s = R\"d(\n/* not a comment\n)\" still\n)d\";\nint x; // c\n"},
    {"NestedComments", "rust", "/* a\n/* b\n*/ still\n*/\nfn f() {}\n/* /* */ */ x\n"},
    {"TripleQuotedString", "python", "s = \"\"\"\n# not a comment\n\n\"\"\"\n# comment\nx = 1\n"},
    {"ShellHeredoc", "shell", "cat <<EOF\n# not a comment\n$(x)\nEOF\n# comment\necho\n"},
    {"LongBracket", "lua", "--[==[\ncomment\n]]\n]==]\nx = [[\n-- text\n]]\n"},
    {"LineStartBlock", "perl", "my $x;\n=pod\n\ntext\n=cut\n# c\nprint 1;\n__END__\nrest\n"},
    {"BlockScalar", "yaml", "a: |\n  # text\n\n  more\nb: 1 # c\n"},
    {"EmbeddedScript", "html",
     "<p>\n<script>\n// c\nvar s = `\n${ {a:1} }\n`;\n</script>\n<!--\nx\n-->\n"},
    {"ModeDirectiveChangesNesting", "pascal", "{$mode objfpc}\n{ a { b }\nstill }\nx := 1;\n"},
    {"CtrlZEndsTheFile", "cpp", "int a; /*\nb */\n\x1a rest\n/*\n"},
    {"LoneCrsAndCrLf", "cpp", "a;\r/* b\r\nc */\rd;\r\n\r\n"},
    {"NoLineEndAtTheEnd", "cpp", "a;\n/* b\nc"},
    {"LineCommentSpliced", "c", "a; // b \\\nc;\n// d \\\r\n\\\ne;\nf;\n"},
};

TEST_P(SyntaxPartsTest, PartsAtEveryLineStartGiveTheWhole) {
  const PartsCase& c = GetParam();
  const Language* language = LanguageWithId(c.language);
  ASSERT_NE(language, nullptr);
  const TCountStats whole = Whole(*language, c.content);
  ThreadSharer sharer;
  for (std::size_t window : {std::size_t{1}, std::size_t{3}, std::size_t{1} << 16}) {
    for (bool inLiterals : {false, true}) {
      EXPECT_EQ(AtEveryLine(*language, c.content, window, inLiterals), whole)
          << "window " << window << (inLiterals ? ", also from literals" : "");
      EXPECT_EQ(AtEveryLine(*language, c.content, window, inLiterals, &sharer, 2), whole)
          << "window " << window << (inLiterals ? ", also from literals" : "")
          << ", shared, reads of 2 bytes";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Cuts, SyntaxPartsTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Every sample file of the syntax tests, cut at every line start.
TEST(SyntaxPartsFixturesTest, EverySampleFileCutAtEveryLine) {
  for (const auto& entry : std::filesystem::directory_iterator(TALLISK_SYNTAX_FIXTURES)) {
    std::ifstream in(entry.path(), std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    const std::string content = text.str();
    const std::string name = entry.path().filename().string();
    const Language* language = DetectLanguage(name, content, true).language;
    ASSERT_NE(language, nullptr) << name;
    const TCountStats whole = Whole(*language, content);
    for (std::size_t window : {std::size_t{1}, std::size_t{64}}) {
      for (bool inLiterals : {false, true}) {
        EXPECT_EQ(AtEveryLine(*language, content, window, inLiterals), whole)
            << name << ", window " << window << (inLiterals ? ", also from literals" : "");
      }
    }
  }
}

struct PlanCase {
  const char* language;
  unsigned threads;
  SyntaxSharing expected;
};

// Parts judged from code where cuts in code are the rule; from inside Python's triple quotes
// too where there are threads for it, else the file stays whole.
TEST(SyntaxPartsPlanTest, PartsAndStatesFitTheThreads) {
  const PlanCase cases[] = {{"cpp", 15, {9, false}},   {"cpp", 2, {9, false}},
                            {"python", 15, {5, true}}, {"python", 6, {2, true}},
                            {"python", 4, {1, false}}, {"shell", 2, {9, false}}};
  for (const PlanCase& c : cases) {
    const SyntaxSharing plan = PlanSyntaxSharing(*LanguageWithId(c.language), 9, c.threads);
    EXPECT_EQ(plan.parts, c.expected.parts) << c.language << " on " << c.threads;
    EXPECT_EQ(plan.inLiterals, c.expected.inLiterals) << c.language << " on " << c.threads;
  }
}

// Reads of the chaining, after the parts are judged: each part's first `window` bytes again,
// and the parts judged again from the true state.
std::int64_t ChainingReads(const std::string& content, const char* language, bool inLiterals,
                           TCountStats& stats) {
  // The sharer notes the bytes read once the parts are judged.
  struct Noting final : PartSharer {
    ThreadSharer threads;
    const testing::MemoryInputFile* file = nullptr;
    std::int64_t shared = 0;
    unsigned Threads() const override { return threads.Threads(); }
    void Share(unsigned parts, const PartCount& count, CountScratch& mine,
               const InputFile& whole) override {
      threads.Share(parts, count, mine, whole);
      shared = file->ReadAtBytes();
    }
  } sharer;
  testing::MemoryInputFile file(content, 1 << 20);
  sharer.file = &file;
  CountScratch scratch;
  CountSyntaxInParts(file, *LanguageWithId(language), {8, inLiterals}, CountOptions{}, stats,
                     scratch, &sharer, kWindow);
  return file.ReadAtBytes() - sharer.shared;
}

// Where the cuts lie in code, each part's own judge is taken: only the parts' first bytes are
// read again.
TEST(SyntaxPartsFixturesTest, PartsCutInCodeAreNotJudgedAgain) {
  std::string content;
  while (content.size() < 200'000) content += "int f(int x) { return x + 1; }  // one\n\n";
  TCountStats stats;
  EXPECT_LE(ChainingReads(content, "cpp", false, stats), 7 * kWindow);
  EXPECT_EQ(stats, Whole(*LanguageWithId("cpp"), content));
}

// A judge from code takes each later opening of a triple quote for a closing: parts cut inside
// the long strings are judged again, unless each part is judged from inside them too.
TEST(SyntaxPartsFixturesTest, PartsCutInsideTripleQuotesAreTakenFromTheirJudge) {
  std::string content;
  while (content.size() < 200'000) {
    content += "def f():\n    \"\"\"\n";
    for (int i = 0; i < 60; ++i) content += "    Text of the string, and no code.\n";
    content += "    \"\"\"\n    return 1\n\n";
  }
  const TCountStats whole = Whole(*LanguageWithId("python"), content);
  TCountStats fromCode, fromBoth;
  EXPECT_GT(ChainingReads(content, "python", false, fromCode), 7 * kWindow);
  EXPECT_LE(ChainingReads(content, "python", true, fromBoth), 7 * kWindow);
  EXPECT_EQ(fromCode, whole);
  EXPECT_EQ(fromBoth, whole);
}

}  // namespace

void PrintTo(const TCountStats& stats, std::ostream* os) {
  PrintStats(stats, os);
}

}  // namespace tallisk

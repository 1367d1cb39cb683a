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
  void Share(unsigned parts, const PartCount& count, CountScratch& mine) override {
    std::atomic<unsigned> next = 0;
    const auto work = [&](CountScratch& scratch) {
      for (unsigned i; (i = next++) < parts;) count(i, scratch);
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
                        PartSharer* sharer = nullptr, std::size_t chunk = 1 << 20) {
  testing::MemoryInputFile file(content, chunk);
  TCountStats stats;
  CountScratch scratch;
  CountSyntaxInParts(file, language,
                     static_cast<unsigned>(std::max<std::size_t>(content.size(), 1)),
                     CountOptions{}, stats, scratch, sharer, window);
  return stats;
}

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
};

TEST_P(SyntaxPartsTest, PartsAtEveryLineStartGiveTheWhole) {
  const PartsCase& c = GetParam();
  const Language* language = LanguageWithId(c.language);
  ASSERT_NE(language, nullptr);
  const TCountStats whole = Whole(*language, c.content);
  ThreadSharer sharer;
  for (std::size_t window : {std::size_t{1}, std::size_t{3}, std::size_t{1} << 16}) {
    EXPECT_EQ(AtEveryLine(*language, c.content, window), whole) << "window " << window;
    EXPECT_EQ(AtEveryLine(*language, c.content, window, &sharer, 2), whole)
        << "window " << window << ", shared, reads of 2 bytes";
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
      const TCountStats parts = AtEveryLine(*language, content, window);
      EXPECT_EQ(parts, whole) << name << ", window " << window;
    }
  }
}

// Where the cuts lie in code, each part's own judge is taken: the file is read about once, not
// judged again part by part.
TEST(SyntaxPartsFixturesTest, PartsCutInCodeAreNotJudgedAgain) {
  std::string content;
  while (content.size() < 200'000) content += "int f(int x) { return x + 1; }  // one\n\n";
  const Language* language = LanguageWithId("cpp");
  testing::MemoryInputFile file(content, 1 << 20);
  TCountStats stats;
  CountScratch scratch;
  ThreadSharer sharer;
  CountSyntaxInParts(file, *language, 8, CountOptions{}, stats, scratch, &sharer, 1024);
  EXPECT_EQ(stats, Whole(*language, content));
  EXPECT_LT(file.ReadAtBytes(), static_cast<std::int64_t>(content.size() * 11 / 10));
}

}  // namespace

void PrintTo(const TCountStats& stats, std::ostream* os) {
  PrintStats(stats, os);
}

}  // namespace tallisk

/*
 * Checks the text form of the store in both directions: FormatRegText turns a RegDocument into
 * text and ParseRegText turns text into a document or refuses it. Value rows go from document to
 * text and back, so layout and bytes are both pinned down. Other tests start from text, covering
 * foreign layout, repeated names and the limits on keys. The damaged rows expect a refusal,
 * including for texts cut off in their last line.
 */
#include "platform/reg_text.h"

#include <gtest/gtest.h>

#include <ostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace tallisk {
namespace {

using namespace std::string_literals;

// Documents name keys without the root; HKEY_CURRENT_USER appears only in the text.
constexpr std::string_view kTallisk = "Software\\Drevalk\\Tallisk";

// The text up to the values of the key Software\Drevalk\Tallisk.
const std::string kHead =
    "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Drevalk]\n\n"
    "[HKEY_CURRENT_USER\\Software\\Drevalk\\Tallisk]\n";

// A document whose key Software\Drevalk\Tallisk holds `values`.
RegDocument TalliskWith(std::vector<RegValue> values) {
  RegDocument doc;
  // Adding the key brings in its parent Software\Drevalk too, which is why kHead shows two
  // sections.
  doc.AddKey(kTallisk);
  for (RegValue& value : values) doc.FindKey(kTallisk)->Put(std::move(value));
  return doc;
}

// `text` read as a document; the test fails when it cannot be read.
RegDocument Parsed(std::string_view text) {
  RegDocument doc;
  EXPECT_TRUE(ParseRegText(text, &doc)) << text;
  return doc;
}

// The value `name` of Software\Drevalk\Tallisk; named "<missing>" when there is none.
RegValue ValueOf(const RegDocument& doc, std::string_view name) {
  const RegKeyData* key = doc.FindKey(kTallisk);
  const RegValue* value = key == nullptr ? nullptr : key->Find(name);
  // A missing key or value yields a stand-out name and empty data, so the comparison in the test
  // fails instead of a null pointer being followed.
  return value == nullptr ? RegValue{"<missing>", REG_NONE, ""} : *value;
}

// `data` holds the raw bytes, including any final NUL, and `line` leaves out the line end, which
// the test adds.
struct ValueCase {
  const char* label;
  std::string name;
  RegType type;
  std::string data;
  std::string line;  // how the value stands in the text
  // GoogleTest finds this by argument lookup and prints the label in place of a dump of the
  // fields.
  friend void PrintTo(const ValueCase& c, std::ostream* os) { *os << c.label; }
};

class RegTextValueTest : public ::testing::TestWithParam<ValueCase> {};

// Every row: the text shows the value as regedit would, and reading it back gives the same
// type and the same bytes.
TEST_P(RegTextValueTest, ValueIsWrittenAsRegeditWritesItAndReadsBackByteForByte) {
  const ValueCase& c = GetParam();
  const RegDocument doc = TalliskWith({{c.name, c.type, c.data}});
  const std::string text = FormatRegText(doc);
  // The first line end closes the value's line and the second makes the blank line after the key.
  EXPECT_EQ(text, kHead + c.line + "\n\n");
  const RegValue read = ValueOf(Parsed(text), c.name);
  EXPECT_EQ(read.name, c.name);
  EXPECT_EQ(read.type, c.type);
  EXPECT_EQ(read.data, c.data);
}

// A REG_SZ is quoted only if it ends in exactly one NUL and has no CR, LF or other NUL; otherwise
// it becomes hex(1), so no byte is lost. A REG_DWORD needs four bytes for the dword form: 78 56 34
// 12 gives 12345678, while three bytes give hex(4). Plain hex: is for REG_BINARY, and other types
// carry their number in hex, so REG_QWORD, 11, is hex(b). The "s" suffix keeps NULs inside
// literals, and the split after \x9f stops the "e" from being read as another hex digit.
INSTANTIATE_TEST_SUITE_P(
    Values, RegTextValueTest,
    ::testing::Values(
        ValueCase{"PlainText", "Zeichenfolge", REG_SZ, "class\0"s, R"("Zeichenfolge"="class")"},
        ValueCase{"EmptyText", "Leer", REG_SZ, "\0"s, R"("Leer"="")"},
        ValueCase{"QuotesAndBackslashes", "Pfad", REG_SZ, "C:\\\"x\"\\\0"s,
                  R"("Pfad"="C:\\\"x\"\\")"},
        ValueCase{"BytesAbove127AreRaw",
                  "Gr\xc3\xb6\xc3\x9f"
                  "e",
                  REG_SZ, "\x80\xff\xc3\xa4\0"s,
                  "\"Gr\xc3\xb6\xc3\x9f"
                  "e\"=\"\x80\xff\xc3\xa4\""},
        ValueCase{"NameWithQuoteAndBackslash", "a\"b\\c", REG_SZ, "1\0"s, R"("a\"b\\c"="1")"},
        ValueCase{"DefaultValue", "", REG_SZ, "d\0"s, R"(@="d")"},
        ValueCase{"CarriageReturn", "V", REG_SZ, "a\rb\0"s, R"("V"=hex(1):61,0d,62,00)"},
        ValueCase{"LineFeed", "V", REG_SZ, "a\nb\0"s, R"("V"=hex(1):61,0a,62,00)"},
        ValueCase{"NulInside", "V", REG_SZ, "a\0b\0"s, R"("V"=hex(1):61,00,62,00)"},
        ValueCase{"NoFinalNul", "V", REG_SZ, "ab"s, R"("V"=hex(1):61,62)"},
        ValueCase{"TwoFinalNuls", "V", REG_SZ, "ab\0\0"s, R"("V"=hex(1):61,62,00,00)"},
        ValueCase{"ZeroSizeText", "V", REG_SZ, ""s, R"("V"=hex(1):)"},
        ValueCase{"ExpandableText", "V", REG_EXPAND_SZ, "%HOME%\0"s,
                  R"("V"=hex(2):25,48,4f,4d,45,25,00)"},
        ValueCase{"Dword", "Parsen", REG_DWORD, "\x78\x56\x34\x12"s, R"("Parsen"=dword:12345678)"},
        ValueCase{"DwordOfThreeBytes", "V", REG_DWORD, "abc"s, R"("V"=hex(4):61,62,63)"},
        ValueCase{"Binary", "V", REG_BINARY, "\0\xff"s, R"("V"=hex:00,ff)"},
        ValueCase{"EmptyBinary", "V", REG_BINARY, ""s, R"("V"=hex:)"},
        ValueCase{"Qword", "V", REG_QWORD, "\1\0\0\0\0\0\0\0"s,
                  R"("V"=hex(b):01,00,00,00,00,00,00,00)"},
        ValueCase{"LargestType", "V", 0xffffffffu, "\1"s, R"("V"=hex(ffffffff):01)"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(RegTextTest, LongValuesRoundTripAndHexListsWrapAt80Columns) {
  std::string text(100000, 'x');
  text += '\0';
  std::string binary;
  // The cast wraps every 256 steps, so each possible byte value occurs in the data.
  for (int i = 0; i < 3000; ++i) binary += static_cast<char>(i);
  const std::string written =
      FormatRegText(TalliskWith({{"Text", REG_SZ, text}, {"Binary", REG_BINARY, binary}}));
  std::istringstream lines(written);
  std::string line;
  int hex_lines = 0;
  while (std::getline(lines, line)) {
    // Continuation lines are known by their two leading spaces. The quoted Text line is not
    // measured, as quoted text is never wrapped and runs far past 80 columns here.
    if (line.rfind("\"Binary\"=hex:", 0) == 0 || line.rfind("  ", 0) == 0) {
      ++hex_lines;
      EXPECT_LE(line.size(), 80u) << line;
    }
  }
  // Guards against the loop matching nothing: 3000 bytes take 8999 characters with their commas,
  // which at 80 per line need at least 113 lines.
  EXPECT_GT(hex_lines, 100);
  const RegDocument read = Parsed(written);
  EXPECT_EQ(ValueOf(read, "Text").data, text);
  EXPECT_EQ(ValueOf(read, "Binary").data, binary);
}

TEST(RegTextTest, ReadsTextAsRegeditExportsItAndWritesItInItsOwnLayout) {
  const std::string exported =
      "REGEDIT4\r\n"
      "\r\n"
      "[HKEY_CURRENT_USER\\Software\\Drevalk]\r\n"
      "\r\n"
      "; a comment\r\n"
      "[HKEY_CURRENT_USER\\Software\\Drevalk\\Tallisk]\r\n"
      "\"Pfad\"=\"C:\\\\Quellen\\\\\"\r\n"
      "@=\"Standard\"\r\n"
      "\"Liste\"=hex(7):61,00,62,00,00,\\\r\n"
      "  00\r\n"
      "\"Zahl\"=dword:0000002A\r\n"
      "\"Bild\"=hex:00,01,\\\r\n"
      "  02\r\n"
      "\r\n";
  RegDocument doc = Parsed(exported);
  EXPECT_EQ(ValueOf(doc, "Pfad").data, "C:\\Quellen\\\0"s);
  EXPECT_EQ(ValueOf(doc, "").data, "Standard\0"s);
  EXPECT_EQ(ValueOf(doc, "Liste").type, REG_MULTI_SZ);
  // The list goes on after the backslash, so the lone 00 on the next line is the sixth byte.
  EXPECT_EQ(ValueOf(doc, "Liste").data, "a\0b\0\0\0"s);
  EXPECT_EQ(ValueOf(doc, "Zahl").type, REG_DWORD);
  EXPECT_EQ(ValueOf(doc, "Zahl").data, "\x2a\0\0\0"s);
  EXPECT_EQ(ValueOf(doc, "Bild").data, "\0\1\2"s);

  // A new name goes to the end, and the values already there keep their order.
  doc.FindKey(kTallisk)->Put({"Neu", REG_SZ, "1\0"s});
  // Rewriting drops the comment, ends lines with LF, uses lower-case hex digits and joins the
  // continued lists, since they fit within 80 columns.
  EXPECT_EQ(FormatRegText(doc), kHead +
                                    "\"Pfad\"=\"C:\\\\Quellen\\\\\"\n"
                                    "@=\"Standard\"\n"
                                    "\"Liste\"=hex(7):61,00,62,00,00,00\n"
                                    "\"Zahl\"=dword:0000002a\n"
                                    "\"Bild\"=hex:00,01,02\n"
                                    "\"Neu\"=\"1\"\n\n");
}

TEST(RegTextTest, ALaterValueReplacesAnEarlierOneOfTheSameName) {
  // PFAD matches Pfad despite the case. The first spelling and place stay, while type and data
  // come from the later line. A dword may have fewer than eight digits: 1 is written back as
  // 00000001.
  const RegDocument doc = Parsed(kHead + "\"Pfad\"=\"1\"\n\"Zahl\"=dword:1\n\"PFAD\"=hex:02\n");
  EXPECT_EQ(FormatRegText(doc), kHead + "\"Pfad\"=hex:02\n\"Zahl\"=dword:00000001\n\n");
}

TEST(RegTextTest, KeysStayWithinTheRegistrysLimits) {
  const std::string drevalk = "[HKEY_CURRENT_USER\\Software\\Drevalk\\";
  // The limit covers the whole path with its root. `drevalk` has 36 characters, 35 without the
  // bracket, so kMaxKeyNameLength - 35 more reach the limit exactly and the extra "x" below goes
  // one over.
  const std::string longest(kMaxKeyNameLength + 1 - drevalk.size(), 'x');  // "[" is no part
  RegDocument doc;
  EXPECT_TRUE(ParseRegText("REGEDIT4\n" + drevalk + longest + "]\n", &doc));
  EXPECT_FALSE(ParseRegText("REGEDIT4\n" + drevalk + longest + "x]\n", &doc));

  std::string text = "REGEDIT4\n";  // Software\Drevalk and all but one of its subkeys
  for (std::size_t i = 1; i < kMaxKeys; ++i) text += drevalk + std::to_string(i) + "]\n";
  ASSERT_TRUE(ParseRegText(text, &doc));
  // Software\Drevalk has no line of its own but is counted. As `doc` is reused, the exact count
  // also shows that the long key read earlier is gone.
  EXPECT_EQ(doc.size(), kMaxKeys);
  EXPECT_FALSE(ParseRegText(text + drevalk + "x]\n", &doc));
}

struct DamagedCase {
  const char* label;
  std::string text;
  friend void PrintTo(const DamagedCase& c, std::ostream* os) { *os << c.label; }
};

// A row whose text is the header and the key Software\Drevalk followed by `body`.
DamagedCase AfterDrevalk(const char* label, const std::string& body) {
  // Everything before `body` is readable, so a refusal is down to the body alone.
  return {label, "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Drevalk]\n" + body};
}

class RegTextDamagedTest : public ::testing::TestWithParam<DamagedCase> {};

TEST_P(RegTextDamagedTest, TextIsNotAStore) {
  RegDocument doc;
  // Only the refusal is checked; what `doc` holds after a failed read is left open.
  EXPECT_FALSE(ParseRegText(GetParam().text, &doc));
}

// Several of the cut rows would otherwise pass as whole values: "dword:0000" would read as 0,
// because short dwords are accepted. The missing line end is the sign that the text was cut, so a
// last line without one is refused. NulByte needs the "s" suffix, or its body would end at the
// NUL. The labels become test names, so they must be unique and free of blanks.
INSTANTIATE_TEST_SUITE_P(
    Texts, RegTextDamagedTest,
    ::testing::Values(
        DamagedCase{"Empty", ""},
        DamagedCase{"OtherHeader", "Windows Registry Editor Version 5.00\n"},
        DamagedCase{"HeaderInLowerCase", "regedit4\n"},
        AfterDrevalk("UnknownEscape", "\"Pfad\"=\"C:\\Temp\"\n"),
        AfterDrevalk("UnclosedQuote", "\"Pfad\"=\"abc\n"),
        AfterDrevalk("TextAfterValue", "\"Pfad\"=\"abc\" x\n"),
        AfterDrevalk("BadHexByte", "\"V\"=hex:0g\n"),
        AfterDrevalk("EmptyHexItem", "\"V\"=hex:00,,01\n"),
        AfterDrevalk("ContinuationAtEnd", "\"V\"=hex:00,\\\n"),
        AfterDrevalk("DwordTooLong", "\"V\"=dword:123456789\n"),
        AfterDrevalk("DeletedValue", "\"V\"=-\n"), AfterDrevalk("NoEquals", "\"V\" \"x\"\n"),
        AfterDrevalk("KeyOutsideDrevalk", "[HKEY_CURRENT_USER\\Software\\Other]\n"),
        AfterDrevalk("OtherRoot", "[HKEY_LOCAL_MACHINE\\Software\\Drevalk]\n"),
        AfterDrevalk("DeletedKey", "[-HKEY_CURRENT_USER\\Software\\Drevalk]\n"),
        AfterDrevalk("EmptyKeyName", "[HKEY_CURRENT_USER\\Software\\Drevalk\\\\X]\n"),
        AfterDrevalk("NulByte", "\"V\"=\"a\0\"\n"s), AfterDrevalk("StrayLine", "garbage\n"),
        // A file cut inside its last line.
        AfterDrevalk("ValueWithoutLineEnd", "\"V\"=\"abc\""),
        AfterDrevalk("CutDword", "\"V\"=dword:0000"),
        AfterDrevalk("CutHexPair", "\"V\"=hex:41,58,5"),
        AfterDrevalk("CutContinuedHexList", "\"V\"=hex:41,\\\n  58,5"),
        AfterDrevalk("CutInOpenQuote", "\"V\"=\"ab"), AfterDrevalk("CutInName", "\"Pf"),
        DamagedCase{"ValueBeforeAnyKey", "REGEDIT4\n\"V\"=\"1\"\n"}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace tallisk

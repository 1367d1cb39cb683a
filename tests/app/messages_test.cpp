#include "app/messages.h"

#include <gtest/gtest.h>

#include <string>

#include "app/progress_line.h"
#include "app/run_tool.h"
#include "support/message_language.h"
#include "support/temp_tree.h"

namespace tallisk {
namespace {

using testing::RunTool;

TEST(MessagesTest, FillPutsTheValuesInTheirPlaces) {
  EXPECT_EQ(Fill("%1 files, %2", {"3", "1 KiB"}), "3 files, 1 KiB");
  EXPECT_EQ(Fill("%2 before %1", {"a", "b"}), "b before a");
  EXPECT_EQ(Fill("%1 and %1", {"x"}), "x and x");
  // What is no placeholder of a value given stays, so a bad catalog cannot read past them.
  EXPECT_EQ(Fill("100% %3 %s %", {"x"}), "100% %3 %s %");
  EXPECT_EQ(Fill("%1", {"%2"}), "%2");
}

TEST(MessagesTest, TextsAreEnglishByDefault) {
  EXPECT_STREQ(Tr("Write error"), "Write error");
  EXPECT_STREQ(Tr("a text no catalog has"), "a text no catalog has");
}

// The messages beyond the help, the usage errors and the I/O errors, German under a German
// locale; the report stays as it is.
TEST(MessagesTest, TheRunsMessagesAreGermanUnderAGermanLocale) {
  testing::TempTree tree;
  tree.File("a.cpp", "x\n");
  tree.File("b/a.cpp", "x\n");
  testing::MessageLanguage german("de");
  EXPECT_STREQ(Tr("Write error"), "Schreibfehler");
  EXPECT_EQ(ProgressLine::Text(3, 2048, 1), "3 Dateien, 2.0 KiB, 3 Dateien/s");
  const testing::ToolResult r =
      RunTool({"--unique", "--summary", "-t", "*.c,*.h", "-t", "*.cpp", tree.Root()});
  EXPECT_EQ(r.err,
            "tallisk-count: 1 Kopien schon gezählter Dateien übergangen (--unique)\n"
            "tallisk-count: Warnung: --type \"*.c,*.h\" passt auf nichts; es enthält ein \",\", "
            "aber --type nimmt ein Muster: jedes Muster mit einem eigenen --type angeben\n");
  EXPECT_NE(r.out.find("\n1 Dateien gesamt\n"), std::string::npos) << r.out;
}

}  // namespace
}  // namespace tallisk

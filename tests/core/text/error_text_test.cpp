/*
 * Checks when a message gets a closing full stop, judged by its last byte.
 */
#include "core/text/error_text.h"

#include <gtest/gtest.h>

namespace tallisk {
namespace {

// '!' and ')' sort below '.', so they add nothing; byte 0x9F must compare as unsigned to count as
// above. Empty text stays empty.
TEST(ErrorBoxTextTest, AppendsAFullStopAfterCharactersAboveIt) {
  EXPECT_EQ(ErrorBoxText("E/A-Fehler 32"), "E/A-Fehler 32.");
  EXPECT_EQ(ErrorBoxText("Datei nicht gefunden"), "Datei nicht gefunden.");
  EXPECT_EQ(ErrorBoxText("Ende."), "Ende.");
  EXPECT_EQ(ErrorBoxText("Achtung!"), "Achtung!");
  EXPECT_EQ(ErrorBoxText("(Klammer)"), "(Klammer)");
  EXPECT_EQ(ErrorBoxText("Wert zu gro\xc3\x9f"), "Wert zu gro\xc3\x9f.");
  EXPECT_EQ(ErrorBoxText(""), "");
}

}  // namespace
}  // namespace tallisk

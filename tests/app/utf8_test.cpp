/*
 * Runs IsValidUtf8 over short byte strings and compares its verdict with the table. The rows sit
 * on both sides of the limits: the last code point and the one after it, the last value before the
 * surrogates and the first surrogate, and sequences that are overlong, cut off or out of place.
 */
#include "app/utf8.h"

#include <gtest/gtest.h>

namespace tallisk {
namespace {

struct Case {
  const char* name;
  std::string bytes;
  bool valid;
};

class Utf8Test : public ::testing::TestWithParam<Case> {};

TEST_P(Utf8Test, AcceptsOnlyWellFormedUtf8) {
  EXPECT_EQ(IsValidUtf8(GetParam().bytes), GetParam().valid);
}

// Worked values: C0 AF would decode to 2F, a slash that fits in one byte, so it is overlong; ED A0
// 80 gives D800, the first surrogate; F4 8F BF BF gives 10FFFF, and F4 90 80 80 gives 110000, one
// too many. A hex escape swallows each hex digit that follows it, so literals are split before an
// "e" or "a" meant as a letter.
INSTANTIATE_TEST_SUITE_P(Sequences, Utf8Test,
                         ::testing::Values(Case{"Empty", "", true}, Case{"Ascii", "main.cpp", true},
                                           Case{"TwoBytes",
                                                "Gr\xc3\xb6\xc3\x9f"
                                                "e",
                                                true},
                                           Case{"ThreeBytes", "\xe2\x82\xac", true},
                                           Case{"FourBytes", "\xf0\x9f\x98\x80", true},
                                           Case{"LastCodePoint", "\xf4\x8f\xbf\xbf", true},
                                           Case{"LastBeforeSurrogates", "\xed\x9f\xbf", true},
                                           Case{"Latin1",
                                                "Gr\xf6\xdf"
                                                "e",
                                                false},
                                           Case{"LoneContinuation", "\x80", false},
                                           Case{"OverlongSlash", "\xc0\xaf", false},
                                           Case{"OverlongThreeBytes", "\xe0\x80\xaf", false},
                                           Case{"OverlongFourBytes", "\xf0\x80\x80\xaf", false},
                                           Case{"Surrogate", "\xed\xa0\x80", false},
                                           Case{"AboveLastCodePoint", "\xf4\x90\x80\x80", false},
                                           Case{"CutOff", "a\xe2\x82", false},
                                           Case{"ContinuationMissing",
                                                "\xe2"
                                                "a\xac",
                                                false},
                                           Case{"Ff", "\xff", false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tallisk

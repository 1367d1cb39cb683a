/*
 * Compares the encoder's result with a table of known pairs, which covers no, one and two padding
 * signs as well as high bytes.
 */
#include "app/base64.h"

#include <gtest/gtest.h>

namespace tallisk {
namespace {

// The name becomes the test's suffix, so it must be unique and hold no spaces or punctuation.
struct Case {
  const char* name;
  std::string bytes;
  std::string text;
};

class Base64Test : public ::testing::TestWithParam<Case> {};

TEST_P(Base64Test, EncodesAsRfc4648) {
  // For HighBytes, ff fe 80 splits into the six-bit groups 63, 63, 58 and 0, which are "//6A".
  EXPECT_EQ(Base64(GetParam().bytes), GetParam().text);
}

// The vectors of RFC 4648, section 10, and bytes above 127, which must not be sign-extended.
INSTANTIATE_TEST_SUITE_P(Vectors, Base64Test,
                         ::testing::Values(Case{"Empty", "", ""}, Case{"OneByte", "f", "Zg=="},
                                           Case{"TwoBytes", "fo", "Zm8="},
                                           Case{"ThreeBytes", "foo", "Zm9v"},
                                           Case{"FourBytes", "foob", "Zm9vYg=="},
                                           Case{"FiveBytes", "fooba", "Zm9vYmE="},
                                           Case{"SixBytes", "foobar", "Zm9vYmFy"},
                                           Case{"HighBytes", "\xff\xfe\x80", "//6A"},
                                           Case{"HighByteAtTheEnd", "a\xff", "Yf8="}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tallisk

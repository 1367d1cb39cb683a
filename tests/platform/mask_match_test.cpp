#include "platform/mask_match.h"

#include <gtest/gtest.h>

namespace tallisk {
namespace {

TEST(MaskMatchesTest, Wildcards) {
  const std::tuple<const char*, const char*, bool> cases[] = {
      {"*.cpp", "main.cpp", true},
      {"*.cpp", "MAIN.CPP", true},
      {"*.CPP", "main.cpp", true},
      {"*.cpp", "main.cpp.bak", false},
      {"*.cpp", ".cpp", true},
      {"*.h", "a.hpp", false},
      {"*.*", "Makefile", true},  // every name, with or without a dot
      {"*.*", ".hidden", true},
      {"*", "anything", true},
      {"?.c", "a.c", true},
      {"?.c", "ab.c", false},
      {"a*b*c", "aXXbYYc", true},
      {"a*b*c", "aXXbYY", false},
      {"*.php3", "x.php3", true},
      {"*.php", "x.php3", false},
      {"[ab].c", "[ab].c", true},  // brackets are plain bytes
      {"[ab].c", "a.c", false},
      {"*.\xc3\xa4", "x.\xc3\xa4", true},
      {"*.\xc3\x84", "x.\xc3\xa4", false},  // only A to Z fold
      {"", "", true},
      {"", "a", false},
  };
  for (const auto& [mask, name, matches] : cases) {
    EXPECT_EQ(MaskMatches(mask, name), matches) << mask << " vs " << name;
  }
}

TEST(MaskMatchesTest, ManyStarsStayFast) {
  const std::string mask = std::string(50, '*') + "x";
  EXPECT_FALSE(MaskMatches(mask, std::string(5000, 'a')));
}

}  // namespace
}  // namespace tallisk

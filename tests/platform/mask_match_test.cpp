/*
 * Runs tables of masks against single names and against whole paths, then patterns built to make a
 * backtracking matcher slow. A name mask must cover the entire name, and a path mask is compared
 * part by part between slashes. The slow cases set no time limit, so a regression shows as a test
 * that hardly ends.
 */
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

TEST(MaskMatchesTest, PathsPartByPart) {
  const std::tuple<const char*, const char*, bool> cases[] = {
      {"src/gen/*", "src/gen/a.cpp", true},
      {"src/gen/*", "src/gen", false},
      {"src/gen/*", "src/gen/x/a.cpp", false},  // "*" stays within its part
      {"src/*", "src/gen", true},
      {"SRC/gen", "src/gen", true},
      {"/src/gen/", "src/gen", true},
      {"gen", "src/gen", false},
      {"**/gen", "gen", true},
      {"**/gen", "a/b/gen", true},
      {"**/gen/*", "a/gen/x", true},
      {"a/**/b", "a/b", true},
      {"a/**/b", "a/x/y/b", true},
      {"a/**/b", "a/x/y/c", false},
      {"a/**", "a/x/y", true},
      {"a/**", "a", false},
      {"**", "a/b", true},
      {"a/**/**/b", "a/b", true},
      {"*/b", "a/b", true},
      {"*/b", "b", false},
  };
  for (const auto& [mask, path, matches] : cases) {
    EXPECT_EQ(PathMaskMatches(mask, path), matches) << mask << " vs " << path;
  }
  // Many "**" parts against a deep path do not take forever.
  std::string deep, mask;
  for (int i = 0; i < 30; ++i) deep += "d/";
  for (int i = 0; i < 12; ++i) mask += "**/";
  // The last parts differ, so the match must fail, but only after plain backtracking would have
  // tried each way of sharing 30 folders among 12 "**".
  EXPECT_FALSE(PathMaskMatches(mask + "x", deep + "y"));
}

TEST(MaskMatchesTest, ManyStarsStayFast) {
  const std::string mask = std::string(50, '*') + "x";
  EXPECT_FALSE(MaskMatches(mask, std::string(5000, 'a')));
}

}  // namespace
}  // namespace tallisk

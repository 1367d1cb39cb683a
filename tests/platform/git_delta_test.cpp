/*
 * Runs ApplyGitDelta on a fixed ten-byte base with hand-written deltas, one table row per test.
 * Well-formed deltas must give the exact result; malformed ones must give nothing at all, even
 * where earlier instructions had already produced some bytes.
 */
#include "platform/git_delta.h"

#include <gtest/gtest.h>

#include <string>

namespace tallisk {
namespace {

struct DeltaCase {
  const char* name;
  // A std::string, built with the s suffix, because a delta may contain zero bytes, at which a C
  // string would end.
  std::string delta;
  // An empty string is a valid result and differs from nullopt, which means the delta was refused.
  std::optional<std::string> made;  // of the base "0123456789"
};

class GitDeltaTest : public ::testing::TestWithParam<DeltaCase> {};

// CopyAndInsert, traced: sizes 10 and 7, then 0x91, which announces one offset byte (2) and one
// size byte (3) and copies "234"; 0x04 inserts "abcd", making seven bytes. CopyPastTheBase asks
// for 4 bytes from offset 8, ending at 12 in a base of 10, so it is refused.
TEST_P(GitDeltaTest, MakesWhatTheInstructionsSayOrNothing) {
  EXPECT_EQ(ApplyGitDelta("0123456789", GetParam().delta), GetParam().made);
}

using namespace std::string_literals;

// Each delta: the base's size (10), the result's size, then instructions: 0x80 | bits naming
// the offset bytes (1-4) and size bytes (5-7) of a copy that follow, or 1-127 bytes to insert.
INSTANTIATE_TEST_SUITE_P(
    Deltas, GitDeltaTest,
    ::testing::Values(DeltaCase{"CopyAndInsert",
                                "\x0a\x07\x91\x02\x03\x04"
                                "abcd"s,
                                "234abcd"},
                      DeltaCase{"CopyFromTheStart", "\x0a\x0a\x90\x0a"s, "0123456789"},
                      DeltaCase{"EmptyResult", "\x0a\x00"s, ""},
                      DeltaCase{"SizesOfSevenBitsEach",
                                "\x0a\x80\x01\x7f"s + std::string(127, 'a') +
                                    "\x01"
                                    "b"s,
                                std::string(127, 'a') + "b"},
                      DeltaCase{"OtherBaseSize", "\x0b\x01\x01x"s, std::nullopt},
                      DeltaCase{"CopyPastTheBase", "\x0a\x04\x91\x08\x04"s, std::nullopt},
                      DeltaCase{"CopyOfSizeZeroMeans64KiB", "\x0a\x0a\x80"s, std::nullopt},
                      DeltaCase{"InsertPastTheDelta",
                                "\x0a\x05\x05"
                                "ab"s,
                                std::nullopt},
                      DeltaCase{"ReservedInstruction", "\x0a\x01\x00\x01x"s, std::nullopt},
                      DeltaCase{"ShorterThanItsSize", "\x0a\x05\x01x"s, std::nullopt},
                      DeltaCase{"LongerThanItsSize", "\x0a\x01\x02xy"s, std::nullopt},
                      DeltaCase{"SizeCutShort", "\x0a\x80"s, std::nullopt},
                      DeltaCase{"CopyCutShort", "\x0a\x02\x93\x01"s, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tallisk

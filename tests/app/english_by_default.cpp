/*
 * Registers EnglishMessages as a global GoogleTest environment during static initialization,
 * before main runs.
 */
#include "support/message_language.h"

namespace {

[[maybe_unused]] ::testing::Environment* const kEnglish =
    ::testing::AddGlobalTestEnvironment(new tallisk::testing::EnglishMessages);

}  // namespace

#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

#include "app/messages.h"

namespace tallisk::testing {

// Puts tallisk-count's texts into `language` ("en" or "de") through the locale, as a user's
// environment would, with the catalogs of this build; the C.UTF-8 locale is always there, and
// LANGUAGE picks the catalog. English again when it goes.
class MessageLanguage {
 public:
  explicit MessageLanguage(const std::string& language) { Use(language); }
  ~MessageLanguage() { Use("en"); }
  MessageLanguage(const MessageLanguage&) = delete;
  MessageLanguage& operator=(const MessageLanguage&) = delete;

  static void Use(const std::string& language) {
    setenv("LC_ALL", "C.UTF-8", 1);
    unsetenv("LC_MESSAGES");
    unsetenv("LANG");
    if (language == "en") {
      unsetenv("LANGUAGE");
    } else {
      setenv("LANGUAGE", language.c_str(), 1);
    }
    StartMessages(TALLISK_TEST_LOCALE_DIR);
  }
};

// Every test of the program starts in English, whatever the environment that runs it says.
class EnglishMessages : public ::testing::Environment {
 public:
  void SetUp() override { MessageLanguage::Use("en"); }
};

}  // namespace tallisk::testing

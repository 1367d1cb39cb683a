/*
 * Holds the word lists of the options against their two users: each listed word goes through the
 * real argument parser, and the same words, one per line, must be what the completion gives. A
 * second test pins the refusal of an unlisted word, first in English, then in German. Both reach
 * the parser through Parse, in-process.
 */
#include "app/option_words.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/count_arguments.h"
#include "support/message_language.h"

namespace tallisk {
namespace {

// The program's name goes in first, as in a real argv, and argc counts it. The vector holds bare
// pointers, so the strings behind them must live until the call returns.
CountArguments Parse(std::vector<const char*> args) {
  args.insert(args.begin(), "tallisk-count");
  return ParseCountArguments(static_cast<int>(args.size()), args.data());
}

// Every word of each list is taken by the parser and offered by the completion, in its order.
TEST(OptionWordsTest, TheParserAndTheCompletionTakeTheSameWords) {
  std::string comments, formats, sorts;
  for (const auto& word : option_words::kCommentKinds) {
    const std::string text(word.word);
    EXPECT_TRUE(Parse({"-c", text.c_str()}).options.count.commentKinds[word.kind]) << text;
    comments += text + "\n";
  }
  for (const auto& word : option_words::kFormats) {
    const std::string text(word.word);
    EXPECT_EQ(Parse({"--format", text.c_str()}).format, word.format) << text;
    formats += text + "\n";
  }
  for (const auto& word : option_words::kSorts) {
    const std::string text(word.word);
    EXPECT_EQ(Parse({"--by-language", "--sort", text.c_str()}).sort, word.sort) << text;
    sorts += text + "\n";
  }
  EXPECT_EQ(option_words::CompletionWords("comment"), comments);
  EXPECT_EQ(option_words::CompletionWords("format"), formats);
  EXPECT_EQ(option_words::CompletionWords("sort"), sorts);
  // An option without a word list gives an empty text.
  EXPECT_EQ(option_words::CompletionWords("jobs"), "");
}

TEST(OptionWordsTest, AWordNotListedIsRefusedWithTheListInTheLocalesLanguage) {
  try {
    Parse({"--format", "xml"});
    FAIL() << "xml taken";
  } catch (const UsageError& e) {
    EXPECT_STREQ(e.what(),
                 "unknown format for --format: \"xml\" (allowed are report, csv, json, "
                 "markdown and html)");
  }
  // German holds from here on; the refusal above was made before this object existed.
  testing::MessageLanguage german("de");
  try {
    Parse({"--sort", "size", "--by-language"});
    FAIL() << "size taken";
  } catch (const UsageError& e) {
    EXPECT_STREQ(e.what(),
                 "Unbekannte Spalte für --sort: \"size\" (erlaubt sind name, files, "
                 "lines, code, comments und blanks)");
  }
}

}  // namespace
}  // namespace tallisk

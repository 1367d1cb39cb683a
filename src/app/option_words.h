#pragma once

#include <span>
#include <string>
#include <string_view>

#include "app/count_arguments.h"
#include "app/run_printer.h"
#include "core/model/count_options.h"

// The words that --comment, --format and --sort take, each written once: the parser, its
// messages and the bash completion (tallisk-count --complete-words) all read them from here.
namespace tallisk::option_words {

struct CommentKindWord {
  std::string_view word;
  CommentKind kind;
};
inline constexpr CommentKindWord kCommentKinds[] = {
    {"/*", kBlockComment},  {"block", kBlockComment}, {"//", kLineComment},
    {"line", kLineComment}, {"{", kBraceComment},     {"brace", kBraceComment},
};

struct FormatWord {
  std::string_view word;
  OutputFormat format;
};
inline constexpr FormatWord kFormats[] = {
    {"report", OutputFormat::kReport}, {"csv", OutputFormat::kCsv},
    {"json", OutputFormat::kJson},     {"markdown", OutputFormat::kMarkdown},
    {"html", OutputFormat::kHtml},
};

struct SortWord {
  std::string_view word;
  CountArguments::Sort sort;
};
inline constexpr SortWord kSorts[] = {
    {"name", CountArguments::Sort::kName},         {"files", CountArguments::Sort::kFiles},
    {"lines", CountArguments::Sort::kLines},       {"code", CountArguments::Sort::kCode},
    {"comments", CountArguments::Sort::kComments}, {"blanks", CountArguments::Sort::kBlanks},
};

// The words of `list` for a message: "a, b and c", the "and" in the locale's language.
template <class Word>
std::string Listed(std::span<const Word> list);

// The words the option `option` ("comment", "format" or "sort") takes, one per line, for the
// completion; empty for any other option.
std::string CompletionWords(std::string_view option);

}  // namespace tallisk::option_words

/*
 * Turns the word tables of the options into text: a phrase for messages or one word per line for
 * the completion.
 */
#include "app/option_words.h"

#include "app/messages.h"

namespace tallisk::option_words {

template <class Word>
std::string Listed(std::span<const Word> list) {
  // Joins all words but the last; `i + 1 < size` also holds back the loop on an empty list, where
  // `size - 1` would wrap around.
  std::string head;
  for (std::size_t i = 0; i + 1 < list.size(); ++i) {
    if (i > 0) head += ", ";
    head += list[i].word;
  }
  if (list.size() < 2) return list.empty() ? std::string() : std::string(list.front().word);
  return Fill(Tr("%1 and %2"), {head, list.back().word});
}

// The template's body is visible in this file only, so each word type that other files list needs
// its instantiation here.
template std::string Listed(std::span<const CommentKindWord>);
template std::string Listed(std::span<const FormatWord>);
template std::string Listed(std::span<const SortWord>);

namespace {

template <class Word>
std::string Lines(std::span<const Word> list) {
  std::string lines;
  for (const Word& word : list) lines.append(word.word).push_back('\n');
  return lines;
}

}  // namespace

std::string CompletionWords(std::string_view option) {
  if (option == "comment") return Lines<CommentKindWord>(kCommentKinds);
  if (option == "format") return Lines<FormatWord>(kFormats);
  if (option == "sort") return Lines<SortWord>(kSorts);
  return {};
}

}  // namespace tallisk::option_words

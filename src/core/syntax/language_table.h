#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "core/syntax/content_rule.h"
#include "core/syntax/language.h"

namespace tallisk {

// One key of a lookup and the index of its language in LanguageTable::languages.
struct NamedIndex {
  std::string_view key;
  std::uint16_t language = 0;
};

// An extension that several languages claim, and the rule that picks one of them by content.
struct SharedExtension {
  std::string_view extension;
  ContentRule rule;
  std::span<const std::uint16_t> languages;  // in the table's order
};

// The table written at build time from data/languages.json, with its lookups. Each lookup is
// sorted by the bytes of its keys, for a binary search.
struct LanguageTable {
  std::span<const Language> languages;
  std::span<const NamedIndex> fileNames;               // exact case
  std::span<const NamedIndex> foldedFileNames;         // A to Z folded to lower case
  std::span<const NamedIndex> extensions;              // lower case; a shared one is not here
  std::span<const NamedIndex> exactExtensions;         // exact case (".C", ".H")
  std::span<const SharedExtension> shared;             // lower case
  std::span<const NamedIndex> interpreters;            // without a version
  std::span<const NamedIndex> modes;                   // lower case
  std::span<const NamedIndex> names;                   // names in lower case, then ids; no variants
  std::span<const std::string_view> binaryExtensions;  // lower case
};

// The generated table.
const LanguageTable& TheLanguageTable();

}  // namespace tallisk

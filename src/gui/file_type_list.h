#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tallisk {

// One entry of the File-type list: a wildcard mask as bytes and its tick.
struct FileType {
  std::string mask;
  bool ticked = false;

  friend bool operator==(const FileType&, const FileType&) = default;
};

// The two settings texts that store the File-type list: every mask followed by ";", and every
// ticked mask followed by ";".
struct StoredFileTypes {
  std::string types;
  std::string selection;

  friend bool operator==(const StoredFileTypes&, const StoredFileTypes&) = default;
};

// Where `mask` goes into a list kept sorted: after the last entry that does not sort behind it
// (names compared as the file system orders them), so equal masks keep their order.
std::size_t SortedPlace(const std::vector<FileType>& list, std::string_view mask);

// Rebuilds the list from its stored texts: each entry of `types` ends at its ";" and lands at
// its sorted place; the rebuild stops at a last entry without ";" and at an empty entry. An
// entry is ticked when it occurs anywhere in `selection`, also inside a longer mask.
std::vector<FileType> DecodeFileTypes(std::string_view types, std::string_view selection);

// The stored texts of `list`, entries in list order.
StoredFileTypes EncodeFileTypes(const std::vector<FileType>& list);

}  // namespace tallisk

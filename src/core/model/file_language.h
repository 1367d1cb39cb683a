#pragma once

namespace tallisk {

struct Language;

// A file's language as detection found it, carried with the file from its count to the report.
struct FileLanguage {
  const Language* language = nullptr;  // nullptr: no language known, or a binary file
  bool generated = false;              // it says it is generated, or it is minified
  friend bool operator==(const FileLanguage&, const FileLanguage&) = default;
};

}  // namespace tallisk

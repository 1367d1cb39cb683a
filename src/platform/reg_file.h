#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "reg_document.h"
#include "reg_types.h"

namespace tallisk {

// The file of a store on disk, read into a document and changed under a lock.
//
// The document read last is kept together with the bytes it came from, so reading an unchanged
// file again costs a read and a comparison, not a parse. A change takes an exclusive lock on
// "<file>.lock", re-reads the file and replaces it atomically through a temporary file in the
// same folder (a new file is readable by its owner only, a replaced one keeps its permissions,
// a symbolic link stays and its target is replaced), so changes by several objects, also in
// other processes, never lose each other. A file that cannot be parsed is never written.
// Failures are ERROR_ACCESS_DENIED for refused permissions and ERROR_REGISTRY_IO_FAILED for
// other system errors.
class RegFile {
 public:
  // The store at `path`; touches nothing yet.
  explicit RegFile(std::filesystem::path path);

  // Reads the file into document(); a missing file is an empty document. Fails with
  // ERROR_REGISTRY_CORRUPT when the file cannot be parsed, and when it cannot be read; there
  // is no document then.
  RegResult Load();

  // The document of the last Load or Change, or null when that failed or nothing was read yet.
  const RegDocument* document() const { return valid_ ? &doc_ : nullptr; }

  // Creates the file's folder and its parents when missing.
  RegResult CreateFolder() const;

  // Succeeds when the file could be replaced: its folder is writable and the file, if it
  // exists, is readable and writable.
  RegResult CheckFullAccess() const;

  // Under the lock: loads the file, lets `change` edit the document (setting *changed when it
  // changed anything) and, when it changed, removes the temporary files that killed writers
  // left and replaces the file. document() is then the document written, or null when anything
  // failed.
  RegResult Change(const std::function<RegResult(RegDocument& doc, bool* changed)>& change);

 private:
  RegResult Read(const std::filesystem::path& file);

  std::filesystem::path path_;
  RegDocument doc_;
  std::optional<std::string> text_;  // the bytes doc_ was read from or written as, if any
  bool valid_ = false;
};

}  // namespace tallisk

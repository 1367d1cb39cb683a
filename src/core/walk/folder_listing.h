#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/model/count_options.h"
#include "core/walk/entry_rules.h"
#include "platform/file_system.h"
#include "platform/io_error.h"

namespace tallisk {

// What one folder's listing gives a walk for one type: the files it admits and the folders
// it enters, each by name in walk order, and the failures met on the way, in the order met.
struct FolderListing {
  std::vector<std::string> files;
  // For each of `files`, the first of the types that admits it, and whether a type after the
  // first of all admits it too.
  std::vector<std::uint32_t> firstTypes;
  std::vector<bool> later;
  std::vector<std::string> folders;
  std::vector<IoError> failures;  // each named by its path
  bool failed = false;            // the folder could not be listed: nothing else is there
};

// Lists `dir`, the folder at the full path `path` (ending in "/"), for the types `masks` as
// TreeWalk's first walk does without git's rules: its entries by name (A to Z folded, ties by
// bytes), files admitted by a mask, `rules` and their kind, folders entered by `rules`. A listing
// refused as an open is refused yields nothing silently; another failure is kept in `failures`
// unless `options` pass such folders over. Safe to call from several threads at once, each with its
// own `out`.
void ListFolder(Directory& dir, const std::string& path, const std::vector<std::string>& masks,
                const EntryRules& rules, const RunOptions& options, FolderListing& out);

// What `open` gives for the folder at the full path `path`: nullptr when it has gone, is no
// folder, or failed, the failure kept in `failures` unless `options` pass it over.
std::unique_ptr<Directory> OpenFolder(const std::function<std::unique_ptr<Directory>()>& open,
                                      const std::string& path, const RunOptions& options,
                                      std::vector<IoError>& failures);

}  // namespace tallisk

#pragma once

#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "core/run/count_pool.h"
#include "core/run/folder_pool.h"

namespace tallisk {

// A folder of the walk: what listing it gave, kept until the calling thread hands it back.
struct FolderPool::Folder {
  Folder* parent = nullptr;
  std::string name;  // in its parent
  std::string path;  // in full, ending in "/"
  // Written by the thread that lists it before `listed`, read by others after:
  std::vector<RunStep> steps;             // its failures, then its files
  std::vector<FileCount*> counts;         // the files among `steps`
  std::size_t failures = 0;               // the steps before its files
  std::vector<std::uint32_t> firstTypes;  // of each file, as FolderListing has it
  std::vector<bool> later;
  bool failed = false;  // could not be opened or listed
  std::vector<std::unique_ptr<Folder>> children;
  std::exception_ptr fatal;          // what listing it met beyond the listing's own errors
  std::uint64_t id = 0;              // of the walk's folders, its own
  std::vector<std::uint32_t> place;  // its index among its parent's folders, and theirs up
  // Guarded by mutex_:
  bool taken = false;
  bool listed = false;
  std::size_t nextFile = 0;  // the first file no thread has taken
  std::size_t counted = 0;

  bool Done() const { return listed && counted == counts.size(); }
};

inline bool FolderPool::WalkOrder::operator()(const Folder* a, const Folder* b) const {
  return a->place < b->place;
}

}  // namespace tallisk

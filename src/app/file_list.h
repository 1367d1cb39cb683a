#pragma once

#include <cstdio>
#include <memory>
#include <string>

namespace tallisk {

// A list of paths read from a file or from standard input ("-"), one path per line
// (--files-from) or each ended by a NUL byte (--files0-from, as git ls-files -z and
// find -print0 write them). Empty entries are passed over. It is read as it is asked for.
class FileList {
 public:
  // Opens `name` ("-" for standard input). Throws IoError, its path `name`, when it cannot be
  // opened.
  FileList(const std::string& name, char separator);
  ~FileList();
  FileList(const FileList&) = delete;
  FileList& operator=(const FileList&) = delete;

  // Sets `path` to the next entry and returns true; false at the end. Throws IoError, its path
  // the list's name, when reading fails.
  bool Next(std::string& path);

 private:
  std::string name_;
  char separator_;
  FILE* file_ = nullptr;
  bool owned_ = false;  // opened here, closed here
  char* line_ = nullptr;
  std::size_t capacity_ = 0;
};

}  // namespace tallisk

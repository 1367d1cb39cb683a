#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tallisk {

// One entry of a directory listing. Names are the raw bytes the directory holds.
struct DirEntry {
  std::string name;
  std::int64_t size = 0;  // real size in bytes; for a link to a file, the size of that file
};

// Identity of an open file, to recognise the same file under another name.
struct FileId {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  friend bool operator==(const FileId&, const FileId&) = default;
};

// A file open for reading, read in blocks.
class InputFile {
 public:
  virtual ~InputFile() = default;
  // Reads up to `capacity` bytes into `buffer`; returns 0 only at the end of the file.
  // Throws IoError when the read fails.
  virtual std::size_t Read(char* buffer, std::size_t capacity) = 0;
  virtual FileId Id() const = 0;
};

// A file open for writing, created or emptied when opened. Writes are buffered.
class OutputFile {
 public:
  virtual ~OutputFile() = default;  // flushes what is buffered; errors there are swallowed
  // Appends bytes; throws IoError when a write fails (a full disk gives code 101).
  virtual void Write(const char* data, std::size_t size) = 0;
  // Writes out the buffer and closes the file; throws IoError on failure.
  virtual void Close() = 0;
  virtual FileId Id() const = 0;
};

// The operating system's files and directories as the engine sees them.
class FileSystem {
 public:
  virtual ~FileSystem() = default;

  // File pass: the entries of `directory` (ending in "/") that match `mask` and are regular
  // files or links to regular files, sorted by name (case-folded A to Z, ties by bytes).
  // A directory that does not exist or cannot be read gives no entries.
  virtual std::vector<DirEntry> ListFiles(const std::string& directory,
                                          const std::string& mask) = 0;

  // Directory pass: the real subdirectories of `directory` (ending in "/") whose names do not
  // begin with ".", sorted by name. Links to directories are left out.
  virtual std::vector<DirEntry> ListDirectories(const std::string& directory) = 0;

  // Opens a regular file for reading. Returns nullptr when no file of that name exists
  // (also when the name is a directory or not a regular file); throws IoError when it exists
  // but cannot be opened.
  virtual std::unique_ptr<InputFile> OpenRead(const std::string& path) = 0;

  // Creates the file, or empties it when it exists; throws IoError when that fails.
  virtual std::unique_ptr<OutputFile> Create(const std::string& path) = 0;
};

}  // namespace tallisk

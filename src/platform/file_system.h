#pragma once

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/io_error.h"

namespace tallisk {

// What a directory entry is, as far as a walk cares.
enum class EntryKind : std::uint8_t {
  kFile,       // a regular file
  kDirectory,  // a real directory (never a link to one)
  kLink,       // a symbolic link; Directory::Resolve tells where it leads
  kUnknown,    // the listing did not say; Directory::Resolve tells
  kOther,      // FIFOs, sockets, devices: never opened
};

// One entry of a directory listing. Names are the raw bytes the directory holds.
struct DirEntry {
  std::string name;
  EntryKind kind = EntryKind::kOther;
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
  // Reads up to `capacity` bytes from `offset` on, leaving the position of Read() alone; returns
  // 0 only at the end of the file. Safe to call from several threads at once.
  virtual std::size_t ReadAt(std::int64_t offset, char* buffer, std::size_t capacity) = 0;
  virtual FileId Id() const = 0;
  // The file's size in bytes when it was opened.
  virtual std::int64_t Size() const = 0;
  // The file's first bytes when they were read on opening, to be used where they lie, with
  // `padding` bytes after them that may be overwritten; Read() then goes on after them. Empty
  // when there are none, or no room for the padding: Read() gives them then.
  virtual std::span<char> TakeStart(std::size_t /*padding*/) { return {}; }
};

// A file open for writing, starting empty. Writes are buffered.
class OutputFile {
 public:
  // An output that replaces its file at Close() removes what it wrote and leaves the file as
  // it was; one written in place flushes what is buffered. Errors there are swallowed.
  virtual ~OutputFile() = default;
  // Appends bytes; throws IoError when a write fails (a full disk gives code 101).
  virtual void Write(const char* data, std::size_t size) = 0;
  // Hands everything written so far to the operating system; throws IoError on failure.
  virtual void Flush() = 0;
  // Writes out the buffer and closes the file, putting it in place; throws IoError on failure.
  virtual void Close() = 0;
  // The file written now.
  virtual FileId Id() const = 0;
  // Whether `id` is this output: the file written now, or the one it replaces at Close().
  virtual bool Is(const FileId& id) const { return id == Id(); }
  // Whether `id` is the file written under a name of its own until Close() puts it in place,
  // which a walk over its folder is to pass over as if it were not there.
  virtual bool IsTemporary(const FileId& /*id*/) const { return false; }
  // The bytes written so far.
  virtual std::int64_t Size() const = 0;
  // Takes the output back to its first `size` bytes (at most Size()) and goes on writing
  // there. What went to a device or a pipe cannot be taken back: it stays. Throws IoError.
  virtual void TruncateTo(std::int64_t size) = 0;
};

// An open directory: listed once, and its files and subdirectories opened by name relative to
// it, so no path length limit applies below it.
class Directory {
 public:
  virtual ~Directory() = default;

  // Every entry but "." and "..", in the order the file system keeps them. Throws IoError
  // when reading the directory fails.
  virtual std::vector<DirEntry> Entries() = 0;

  // Where the entry `name` of kind kLink or kUnknown leads: kFile for a regular file or a link
  // to one, kDirectory for a real directory, kOther for everything else (broken links too, and
  // a name that has gone). Throws IoError when asking fails otherwise (an I/O error).
  virtual EntryKind Resolve(const std::string& name) = 0;

  // Opens the file `name` for reading. Returns nullptr when it has gone or is no longer a
  // regular file (also a link that now loops); throws IoError when it cannot be opened.
  virtual std::unique_ptr<InputFile> OpenFile(const std::string& name) = 0;

  // Opens the real subdirectory `name` (links are not followed). Returns nullptr when it has
  // gone or is no directory; throws IoError otherwise (access denied among them).
  virtual std::unique_ptr<Directory> OpenDirectory(const std::string& name) = 0;

  // Opens the real folder `relative` below this one (names joined by "/", at least one, none
  // "." or ".."), following no link on the way, as OpenDirectory() one name after another
  // would. Returns nullptr when one of them has gone or is no directory; throws IoError
  // otherwise.
  virtual std::unique_ptr<Directory> OpenDirectoryBelow(std::string_view relative) {
    std::unique_ptr<Directory> at;
    for (std::size_t begin = 0; begin < relative.size();) {
      std::size_t end = relative.find('/', begin);
      if (end == std::string_view::npos) end = relative.size();
      Directory& from = at ? *at : *this;
      std::unique_ptr<Directory> next =
          from.OpenDirectory(std::string(relative.substr(begin, end - begin)));
      if (!next) return nullptr;
      at = std::move(next);
      begin = end + 1;
    }
    return at;
  }
};

// One of several files to open at once: what Directory::OpenFile would give for it.
struct FileOpening {
  Directory* directory = nullptr;
  const std::string* name = nullptr;
  std::unique_ptr<InputFile> file;  // nullptr when it has gone or is no regular file
  std::exception_ptr error;         // the IoError that opening raised
};

// What one thread keeps for opening files together (a ring, buffers for the files' starts), so
// that a batch does not set them up again. A thread that counts owns one; the files it opened
// may outlive it. This one opens the files one by one.
class FileOpener {
 public:
  virtual ~FileOpener() = default;

  // Opens each of `files` as its directory's OpenFile does. An opener may open them together
  // and read their starts on the way, so a read error can come from here.
  virtual void OpenFiles(std::span<FileOpening> files) {
    for (FileOpening& opening : files) {
      try {
        opening.file = opening.directory->OpenFile(*opening.name);
      } catch (...) {
        opening.error = std::current_exception();
      }
    }
  }
};

// The operating system's files and directories as the engine sees them.
class FileSystem {
 public:
  virtual ~FileSystem() = default;

  // Whether its paths are the operating system's own, so that another program (git) asked
  // about a path sees the same files.
  virtual bool Native() const { return false; }

  // Gives the calling thread a table of descriptors of its own where the system shares one
  // among a process's threads, so that threads that open many files do not queue on its lock.
  // From then on the thread may use only the files and folders it opens itself, and those
  // only it. Returns whether it did.
  virtual bool OwnDescriptors() { return false; }

  // An opener for one thread at a time.
  virtual std::unique_ptr<FileOpener> NewOpener() { return std::make_unique<FileOpener>(); }

  // The most files one thread should take to open and count at once (at least 1): fewer where
  // opening a file is costly and gains nothing from opening others with it, so that the files
  // spread evenly over the threads.
  virtual std::size_t FilesPerBatch() const { return SIZE_MAX; }

  // How many steps a count at `threads` threads may keep waiting to be reported: each holds
  // its directory, and a file counted ahead waits with its counts until those before it are
  // reported.
  virtual std::size_t StepsAhead(unsigned threads) const { return 64 + 16 * std::size_t{threads}; }

  // Opens `files` with an opener of their own: for a caller that opens files once.
  void OpenFiles(std::span<FileOpening> files) { NewOpener()->OpenFiles(files); }

  // Opens the directory at `path`, following links. Returns nullptr when it does not exist or
  // is no directory; throws IoError otherwise (access denied among them).
  virtual std::unique_ptr<Directory> OpenDirectory(const std::string& path) = 0;

  // Opens a regular file for reading. Returns nullptr when no file of that name exists
  // (also when the name is a directory or not a regular file); throws IoError when it exists
  // but cannot be opened.
  virtual std::unique_ptr<InputFile> OpenRead(const std::string& path) = 0;

  // `path` with its links, "." and ".." resolved; `path` itself when that fails or the file
  // system has no links.
  virtual std::string CanonicalPath(const std::string& path) { return path; }

  // What stands at `path`, following links: kFile for a regular file, kDirectory, or kOther.
  // Throws IoError when nothing stands there or it cannot be looked at.
  virtual EntryKind KindOf(const std::string& path) {
    if (OpenDirectory(path)) return EntryKind::kDirectory;
    if (OpenRead(path)) return EntryKind::kFile;
    throw IoError::FromErrno(ENOENT);
  }

  // Whether a folder or a file of any kind is at `path`.
  virtual bool Exists(const std::string& path) {
    try {
      return OpenDirectory(path) != nullptr || OpenRead(path) != nullptr;
    } catch (const std::exception&) {
      return true;  // there, but not for us
    }
  }

  // Opens `path` for writing from empty; throws IoError when that fails. A file system may
  // write a new or regular file beside it and put it in place only at Close(), so a failed
  // run leaves the old file as it was.
  virtual std::unique_ptr<OutputFile> Create(const std::string& path) = 0;
};

}  // namespace tallisk

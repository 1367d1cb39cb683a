#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <memory>
#include <span>

struct io_uring;

namespace tallisk {

// One file of a batch: opened by name relative to an open directory, its first bytes read into
// `buffer`, and closed again.
struct RingRead {
  int directory = -1;
  const char* name = nullptr;
  char* buffer = nullptr;
  unsigned capacity = 0;
  bool done = false;  // the ring is through with it and its buffer; else open it the usual way
  bool late = false;  // the read hit its time limit: what it gave may be cut short
  int opened = 0;     // 0, or the negated errno of opening
  int got = 0;        // the bytes read, or the negated errno of reading (-ECANCELED: not opened)
  // Where the name's statx goes (type, size, identity), taken alongside; none when null.
  struct statx* stat = nullptr;
  int statted = 0;  // 0, or the negated errno of the statx (-ECANCELED: not taken)
};

// The most files one call takes.
inline constexpr std::size_t kRingBatch = 16;

// An io_uring that opens, reads and closes files in batches, for one thread at a time.
class FileRing {
 public:
  // Sets the ring up; it is not usable() where the kernel offers no such ring (too old,
  // disabled, or refused by a sandbox).
  FileRing();
  ~FileRing();
  FileRing(const FileRing&) = delete;
  FileRing& operator=(const FileRing&) = delete;

  bool usable() const { return usable_; }

  // Opens, reads and closes up to kRingBatch files with one system call. Returns false, having
  // done nothing, when the ring is not usable; the caller then opens the files one by one. The
  // buffer of a file that is not done may still be written to: it must not be used again.
  bool ReadTogether(std::span<RingRead> files);

 private:
  void Run(std::span<RingRead> files);
  bool Supported();
  void Close();

  std::unique_ptr<io_uring> ring_;
  bool usable_ = false;
};

// Whether the kernel gives this process a usable FileRing.
bool CanReadTogether();

}  // namespace tallisk

#include "file_ring.h"

#include <fcntl.h>
#include <liburing.h>

#include <cerrno>
#include <cstdint>

namespace tallisk {
namespace {

// Five requests a file: open into a fixed slot, read, a time limit on the read, close the
// slot; and beside them a statx of the name.
constexpr unsigned kRequestsPerFile = 5;
constexpr int kOpenFlags = O_RDONLY | O_NONBLOCK | O_NOCTTY;  // no O_CLOEXEC on a fixed slot

enum : unsigned { kOpen = 0, kRead = 1, kLimit = 2, kClose = 3, kStat = 4 };
// Long for a read of a regular file; one that takes longer is done again the usual way.
__kernel_timespec kReadLimit{0, 250'000'000};
std::uint64_t Tag(unsigned slot, unsigned request) {
  return (std::uint64_t{slot} << 3) | request;
}

}  // namespace

FileRing::FileRing() : ring_(std::make_unique<io_uring>()) {
  io_uring_params params{};
  // Only this thread submits, and completions are handled when it waits for them, so the
  // kernel runs no work behind the thread's back; a request that fails does not hold back
  // the ones after it.
  params.flags = IORING_SETUP_SINGLE_ISSUER | IORING_SETUP_DEFER_TASKRUN | IORING_SETUP_SUBMIT_ALL;
  constexpr unsigned kEntries = kRingBatch * kRequestsPerFile;
  if (io_uring_queue_init_params(kEntries, ring_.get(), &params) != 0) {
    params = io_uring_params{};  // kernels before 6.1 know not all of them
    if (io_uring_queue_init_params(kEntries, ring_.get(), &params) != 0) return;
  }
  usable_ = true;
  if (!Supported() || io_uring_register_files_sparse(ring_.get(), kRingBatch) != 0) Close();
}

FileRing::~FileRing() {
  Close();
}

bool FileRing::ReadTogether(std::span<RingRead> files) {
  if (!usable_ || files.size() > kRingBatch) return false;
  for (RingRead& file : files) {
    file.done = file.late = false;
    file.opened = file.got = file.statted = -ECANCELED;
  }
  if (!files.empty()) Run(files);
  return true;
}

void FileRing::Run(std::span<RingRead> files) {
  unsigned extra = 0;
  for (unsigned slot = 0; slot < files.size(); ++slot) {
    RingRead& file = files[slot];
    io_uring_sqe* open = io_uring_get_sqe(ring_.get());
    io_uring_prep_openat_direct(open, file.directory, file.name, kOpenFlags, 0, slot);
    open->flags |= IOSQE_IO_LINK;
    io_uring_sqe_set_data64(open, Tag(slot, kOpen));
    io_uring_sqe* read = io_uring_get_sqe(ring_.get());
    io_uring_prep_read(read, static_cast<int>(slot), file.buffer, file.capacity, 0);
    // A short read ends a plain link; the slot is closed whatever the read gave.
    read->flags |= IOSQE_FIXED_FILE | IOSQE_IO_HARDLINK;
    io_uring_sqe_set_data64(read, Tag(slot, kRead));
    // The kernel waits for data on a name that has turned into a FIFO since it was listed
    // (O_NONBLOCK does not stop that here); such a read is given up and the file opened
    // the usual way, which sees what it is.
    io_uring_sqe* limit = io_uring_get_sqe(ring_.get());
    io_uring_prep_link_timeout(limit, &kReadLimit, 0);
    limit->flags |= IOSQE_IO_LINK;
    io_uring_sqe_set_data64(limit, Tag(slot, kLimit));
    io_uring_sqe* close = io_uring_get_sqe(ring_.get());
    io_uring_prep_close_direct(close, slot);
    io_uring_sqe_set_data64(close, Tag(slot, kClose));
    if (file.stat) {
      io_uring_sqe* stat = io_uring_get_sqe(ring_.get());
      io_uring_prep_statx(stat, file.directory, file.name, 0, STATX_TYPE | STATX_SIZE | STATX_INO,
                          file.stat);
      io_uring_sqe_set_data64(stat, Tag(slot, kStat));
      ++extra;
    }
  }
  const unsigned expected = static_cast<unsigned>(files.size()) * (kRequestsPerFile - 1) + extra;
  unsigned submitted = 0;
  while (submitted < expected) {
    const int got = io_uring_submit_and_wait(ring_.get(), expected - submitted);
    if (got == -EINTR) continue;
    if (got <= 0) break;
    submitted += static_cast<unsigned>(got);
  }
  // Every request taken gives one completion; a file is done once its read has given one.
  bool broken = submitted < expected;
  for (unsigned seen = 0; seen < submitted;) {
    io_uring_cqe* cqe = nullptr;
    const int waited = io_uring_wait_cqe(ring_.get(), &cqe);
    if (waited == -EINTR) continue;
    if (waited != 0) {
      broken = true;
      break;
    }
    const std::uint64_t tag = io_uring_cqe_get_data64(cqe);
    RingRead& file = files[tag >> 3];
    const unsigned request = tag & 7;
    if (request == kOpen) file.opened = cqe->res < 0 ? cqe->res : 0;
    if (request == kRead) {
      file.got = cqe->res;
      file.done = true;
    }
    if (request == kLimit && cqe->res == -ETIME) file.late = true;
    if (request == kStat) file.statted = cqe->res < 0 ? cqe->res : 0;
    io_uring_cqe_seen(ring_.get(), cqe);
    ++seen;
  }
  // Not expected: a ring that failed once is not trusted again.
  if (broken) Close();
}

void FileRing::Close() {
  if (usable_) io_uring_queue_exit(ring_.get());
  usable_ = false;
}

bool FileRing::Supported() {
  io_uring_probe* probe = io_uring_get_probe_ring(ring_.get());
  if (!probe) return false;
  const bool all = io_uring_opcode_supported(probe, IORING_OP_OPENAT) &&
                   io_uring_opcode_supported(probe, IORING_OP_READ) &&
                   io_uring_opcode_supported(probe, IORING_OP_LINK_TIMEOUT) &&
                   io_uring_opcode_supported(probe, IORING_OP_CLOSE) &&
                   io_uring_opcode_supported(probe, IORING_OP_STATX);
  io_uring_free_probe(probe);
  return all;
}

bool CanReadTogether() {
  return FileRing().usable();
}

}  // namespace tallisk

/*
 * Collects stream output in a fixed block and passes it to a file descriptor when the block is
 * full, on a flush and on destruction. Both overflow and xsputn empty the block through Drain,
 * which leaves the writing, the hook and the error to WriteOut.
 */
#include "app/fd_output_buffer.h"

#include <cstring>

#include "platform/io_error.h"
#include "platform/write_all.h"

namespace tallisk {

FdOutputBuffer::FdOutputBuffer(int fd, std::string name) : fd_(fd), name_(std::move(name)) {
  setp(buffer_.data(), buffer_.data() + buffer_.size());
}

FdOutputBuffer::~FdOutputBuffer() {
  try {
    Drain();
  } catch (const IoError&) {
    // Whoever cared has flushed before and seen the error.
  }
}

void FdOutputBuffer::WriteOut(const char* data, std::size_t size) {
  if (failed_ || size == 0) return;
  if (beforeWrite_) beforeWrite_();
  if (const int err = WriteAll(fd_, data, size); err != 0) {
    // Set before the throw, so that the Drain of a later flush or of the destructor doesn't try
    // the descriptor again.
    failed_ = true;
    IoError error = IoError::FromErrno(err);
    error.SetPath(name_);
    throw error;
  }
}

void FdOutputBuffer::Drain() {
  const std::size_t pending = static_cast<std::size_t>(pptr() - pbase());
  // Reset before writing: if WriteOut throws, the pending bytes are already dropped and can't be
  // sent twice.
  setp(buffer_.data(), buffer_.data() + buffer_.size());
  WriteOut(buffer_.data(), pending);
}

FdOutputBuffer::int_type FdOutputBuffer::overflow(int_type c) {
  Drain();
  if (!traits_type::eq_int_type(c, traits_type::eof())) {
    *pptr() = traits_type::to_char_type(c);
    pbump(1);
  }
  return traits_type::not_eof(c);
}

std::streamsize FdOutputBuffer::xsputn(const char* data, std::streamsize size) {
  const auto count = static_cast<std::size_t>(size);
  if (count <= static_cast<std::size_t>(epptr() - pptr())) {
    std::memcpy(pptr(), data, count);
    pbump(static_cast<int>(count));
  } else {
    Drain();
    if (count < buffer_.size()) {
      std::memcpy(pptr(), data, count);
      pbump(static_cast<int>(count));
    } else {
      // A piece of at least the buffer's size goes out directly, after the Drain that keeps the
      // bytes in order.
      WriteOut(data, count);
    }
  }
  return size;
}

int FdOutputBuffer::sync() {
  Drain();
  return 0;
}

}  // namespace tallisk

#pragma once

#include <array>
#include <functional>
#include <streambuf>
#include <string>

namespace tallisk {

// A stream buffer that writes to an open file descriptor in large blocks. A write that fails
// throws IoError for its errno, with `name` as its path; a stream with badbit in its
// exceptions() passes that on, so the error names what could not be written and why. After a
// failure everything further is dropped.
class FdOutputBuffer final : public std::streambuf {
 public:
  FdOutputBuffer(int fd, std::string name);
  ~FdOutputBuffer() override;  // writes out what is left; a failure there is swallowed

  FdOutputBuffer(const FdOutputBuffer&) = delete;
  FdOutputBuffer& operator=(const FdOutputBuffer&) = delete;

  // Calls `hook` before each write to the descriptor (a progress line on the same terminal
  // takes itself off first); an empty hook for none.
  void SetBeforeWrite(std::function<void()> hook) { beforeWrite_ = std::move(hook); }

 protected:
  int_type overflow(int_type c) override;
  std::streamsize xsputn(const char* data, std::streamsize size) override;
  int sync() override;

 private:
  // Writes `size` bytes; throws IoError when that fails.
  void WriteOut(const char* data, std::size_t size);
  void Drain();

  int fd_;
  std::string name_;
  bool failed_ = false;
  std::function<void()> beforeWrite_;
  std::array<char, 64 * 1024> buffer_;
};

}  // namespace tallisk

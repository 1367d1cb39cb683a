/*
 * Drives FdOutputBuffer through a std::ostream, first into a real file whose bytes are read back,
 * then into a device that refuses each write.
 */
#include "app/fd_output_buffer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <ostream>
#include <string>

#include "platform/io_error.h"
#include "support/temp_tree.h"

namespace tallisk {
namespace {

TEST(FdOutputBufferTest, WritesEveryByteInOrder) {
  testing::TempTree tree;
  const std::string path = tree.File("out");
  // Without O_CREAT this open needs the file that tree.File has just made.
  const int fd = open(path.c_str(), O_WRONLY);
  ASSERT_GE(fd, 0);
  std::string expected;
  {
    FdOutputBuffer buffer(fd, "out");
    std::ostream out(&buffer);
    // Small pieces, then one larger than the buffer, then small ones again.
    for (int i = 0; i < 10000; ++i) {
      const std::string piece = std::to_string(i) + '\n';
      out << piece;
      expected += piece;
    }
    const std::string large(200 * 1024, 'x');
    out << large << 'y';
    expected += large + 'y';
    out.flush();
    EXPECT_TRUE(out.good());
  }
  // The inner scope has ended stream and buffer by now, so nothing can still write to the closed
  // descriptor.
  close(fd);
  EXPECT_EQ(testing::ReadBytes(path), expected);
}

TEST(FdOutputBufferTest, FailedWriteThrowsTheReasonWithTheName) {
  const int fd = open("/dev/full", O_WRONLY);
  if (fd < 0) GTEST_SKIP() << "no /dev/full";
  FdOutputBuffer buffer(fd, "Standardausgabe");
  std::ostream out(&buffer);
  // An ostream swallows what its buffer throws and only sets badbit; with badbit in the mask it
  // rethrows, so the IoError reaches the catch below.
  out.exceptions(std::ios::badbit);
  out << "text";
  try {
    out.flush();
    ADD_FAILURE() << "no error";
  } catch (const IoError& error) {
    EXPECT_EQ(error.path(), "Standardausgabe");
    EXPECT_STREQ(error.what(), "Zu wenig Speicherplatz");
  }
  out.exceptions(std::ios::goodbit);
  // While badbit is set, the stream skips output before it reaches the buffer, so the state must
  // be cleared for the next text to get there.
  out.clear();
  out << "more" << std::flush;  // dropped after the failure, without a second error
  EXPECT_TRUE(out.good());
  close(fd);
}

}  // namespace
}  // namespace tallisk

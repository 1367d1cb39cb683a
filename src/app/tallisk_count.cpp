#include <unistd.h>

#include <csignal>
#include <iostream>

#include "app/count_command.h"
#include "app/fd_output_buffer.h"
#include "app/messages.h"

int main(int argc, char** argv) {
  // Past a file size limit (ulimit -f) a write then fails with EFBIG and is reported like any
  // other write error, instead of the signal ending the program without a word.
  std::signal(SIGXFSZ, SIG_IGN);
  std::ios::sync_with_stdio(false);
  tallisk::StartMessages();
  // Standard output through a buffer of our own, so that a failed write names its reason.
  tallisk::FdOutputBuffer buffer(STDOUT_FILENO, tallisk::Tr("standard output"));
  std::ostream out(&buffer);
  return tallisk::RunCountCommand(argc, argv, out, std::cerr,
                                  tallisk::CountTerminal{STDERR_FILENO, &buffer});
}

#include <unistd.h>

#include <iostream>

#include "app/count_command.h"
#include "app/fd_output_buffer.h"

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  // Standard output through a buffer of our own, so that a failed write names its reason.
  tallisk::FdOutputBuffer buffer(STDOUT_FILENO, "Standardausgabe");
  std::ostream out(&buffer);
  return tallisk::RunCountCommand(argc, argv, out, std::cerr);
}

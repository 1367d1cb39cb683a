#include <iostream>

#include "app/count_command.h"

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  return tallisk::RunCountCommand(argc, argv, std::cout, std::cerr);
}

// ovik96: compiles one Pascal source into one MCS-96 assembler source.
#include <iostream>
#include <string>
#include <vector>

#include "driver/driver.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv, argv + argc);
  int code = ovik::run_command_line(args, std::cout, std::cerr);
  std::cout.flush();
  return code;
}

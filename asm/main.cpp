// Entry point of ovik96-asm; everything else is in run_cli.
#include <iostream>
#include <string>
#include <vector>

#include "asm.h"

auto main(int argc, char** argv) -> int {
  std::vector<std::string> args(argv + 1, argv + argc);
  return ovik96::assembler::run_cli(args, std::cout, std::cerr);
}

// Entry point of ovik96-sim; everything else is in run_cli.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <iostream>
#include <string>
#include <vector>

#include "sim.h"

namespace {

// Opens /dev/null onto each of descriptors 0-2 that is closed, so that no
// file the simulator opens (the program, its includes, an input file) takes
// a standard stream's place. It is opened for reading only: a port line
// written to a standard output that was closed fails and ends the run with
// its message and exit code, instead of vanishing. False when that fails.
auto fill_standard_descriptors() -> bool {
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    const int null_fd = open("/dev/null", O_RDONLY);
    if (null_fd < 0) return false;
    if (null_fd != fd) {
      const bool moved = dup2(null_fd, fd) == fd;
      close(null_fd);
      if (!moved) return false;
    }
  }
  return true;
}

}  // namespace

auto main(int argc, char** argv) -> int {
  if (!fill_standard_descriptors()) return ovik96::sim::kExitUsage;
  std::vector<std::string> args(argv + 1, argv + argc);
  return ovik96::sim::run_cli(args, std::cout, std::cerr);
}

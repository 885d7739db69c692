// ovik96: compiles one Pascal source into one MCS-96 assembler source.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <iostream>
#include <string>
#include <vector>

#include "driver/driver.h"

namespace {

// Opens /dev/null onto each of descriptors 0-2 that is closed, so that
// neither the source nor the output file can take a standard stream's place
// (and receive the banner or an error line). False when that fails.
bool fill_standard_descriptors() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    const int null_fd = open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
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

int main(int argc, char** argv) {
  if (!fill_standard_descriptors()) return ovik::kExitUsage;
  // A console that has gone away (standard output or error on a pipe whose
  // reader has ended) must not end the compilation: the write fails, the
  // text is lost, and the output file and the exit code stay as they are.
  signal(SIGPIPE, SIG_IGN);
  std::vector<std::string> args(argv, argv + argc);
  int code = ovik::run_command_line(args, std::cout, std::cerr);
  std::cout.flush();
  return code;
}

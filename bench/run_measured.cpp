// Runs one command and prints its user + system CPU seconds, its wall-clock
// seconds and its peak resident set in KiB, on one line of standard error:
//
//   ovik96-bench-run COMMAND [ARGUMENT...]
//   -> "cpu 0.412 wall 0.431 maxrss 3620"
//
// The peak resident set of a process counts its memory from before it
// replaced itself with the command, so the command must be started from a
// small process like this one: started straight from the throughput script,
// it would carry the script's own memory into the figure.
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>

namespace {

double seconds(const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; }

double now() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: ovik96-bench-run COMMAND [ARGUMENT...]\n");
    return 2;
  }
  const double start = now();
  const pid_t pid = fork();
  if (pid < 0) {
    std::perror("ovik96-bench-run: fork");
    return 2;
  }
  if (pid == 0) {
    execv(argv[1], argv + 1);
    std::perror("ovik96-bench-run: exec");
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) < 0) {
    std::perror("ovik96-bench-run: wait");
    return 2;
  }
  const double wall = now() - start;
  std::fprintf(stderr, "cpu %.6f wall %.6f maxrss %ld\n", seconds(usage.ru_utime) + seconds(usage.ru_stime), wall,
               usage.ru_maxrss);
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  return 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
}

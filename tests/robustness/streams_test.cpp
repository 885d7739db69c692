// The built tools run as separate processes with their standard streams
// closed, or on a pipe whose reader has gone: no file they open may take a
// standard stream's place, and a broken console must not lose the output
// file or change the exit code.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "support/files.h"

namespace {

namespace fs = std::filesystem;
using namespace ovik::testing_support;

enum class Stream { Open, Closed, BrokenPipe };

// Starts `argv` in `dir` with descriptors 0, 1 and 2 set as `streams` says
// (Open: the test's own standard input; standard output and error into the
// files "fd1" and "fd2" of `dir`) and SIGPIPE at its default action, as a
// shell leaves it. Returns the process id.
pid_t start(const fs::path& dir, const std::vector<std::string>& argv, const std::vector<Stream>& streams) {
  int pipe_fds[2];
  if (pipe(pipe_fds) != 0) return -1;
  close(pipe_fds[0]);  // the reader is gone before anything is written
  const pid_t pid = fork();
  if (pid == 0) {
    if (chdir(dir.c_str()) != 0) _exit(126);
    for (int fd = 1; fd < 3; ++fd) {
      if (streams[static_cast<size_t>(fd)] != Stream::Open) continue;
      const int file = open(fd == 1 ? "fd1" : "fd2", O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (file < 0 || dup2(file, fd) != fd) _exit(126);
      close(file);
    }
    for (int fd = 0; fd < 3; ++fd) {
      if (streams[static_cast<size_t>(fd)] == Stream::BrokenPipe) dup2(pipe_fds[1], fd);
    }
    if (pipe_fds[1] > 2) close(pipe_fds[1]);
    for (int fd = 0; fd < 3; ++fd) {
      if (streams[static_cast<size_t>(fd)] == Stream::Closed) close(fd);
    }
    signal(SIGPIPE, SIG_DFL);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execv(args[0], args.data());
    _exit(127);
  }
  close(pipe_fds[1]);
  return pid;
}

// The exit code, or 128 + the signal that ended the process.
int finish(pid_t pid) {
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1;
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

int run(const fs::path& dir, const std::vector<std::string>& argv, const std::vector<Stream>& streams) {
  return finish(start(dir, argv, streams));
}

// A golden case's source, expected output and exit code: worked out by hand
// there, so the bytes each run must leave in the output file.
struct Golden {
  std::string source, output, out, err;
  int exit = 0;
};

Golden golden(const char* name) {
  const fs::path dir = fs::path(OVIK_GOLDEN_DIR) / name;
  Golden g;
  g.source = read_or_empty(dir / "source.pas");
  g.output = read_or_empty(dir / "output.asm");
  g.out = read_or_empty(dir / "stdout");
  g.err = read_or_empty(dir / "stderr");
  const std::string code = read_or_empty(dir / "exit");
  g.exit = code.empty() ? 0 : std::stoi(code);
  return g;
}

std::string describe(const std::vector<Stream>& streams) {
  std::string s;
  for (size_t fd = 0; fd < streams.size(); ++fd) {
    const Stream st = streams[fd];
    s += std::to_string(fd) + (st == Stream::Open ? ":open " : st == Stream::Closed ? ":closed " : ":broken-pipe ");
  }
  return s;
}

const std::vector<const char*> kCases = {
    "frame_ex_minimal",               // compiles: exit 0
    "drv_fatal_keeps_partial_output",  // a compilation error: exit 1, partial output kept
};

// With any of the standard streams closed, the source and the output file
// would take their descriptors, and the banner or an error line would be
// written into the output. The output holds exactly the compiler's text.
TEST(Streams, CompilerWithClosedStandardDescriptors) {
  const fs::path dir = scratch_folder("streams", "closed");
  const std::vector<std::vector<Stream>> layouts = {
      {Stream::Closed, Stream::Open, Stream::Open},     {Stream::Open, Stream::Closed, Stream::Open},
      {Stream::Open, Stream::Open, Stream::Closed},     {Stream::Open, Stream::Closed, Stream::Closed},
      {Stream::Closed, Stream::Closed, Stream::Open},   {Stream::Closed, Stream::Open, Stream::Closed},
      {Stream::Closed, Stream::Closed, Stream::Closed},
  };
  for (const char* name : kCases) {
    const Golden g = golden(name);
    for (const auto& layout : layouts) {
      write_file(dir / "source.pas", g.source);
      fs::remove(dir / "out.asm");
      EXPECT_EQ(run(dir, {OVIK96_BIN, "source.pas", "out.asm"}, layout), g.exit) << name << " " << describe(layout);
      EXPECT_EQ(read_or_empty(dir / "out.asm"), g.output) << name << " " << describe(layout);
      EXPECT_EQ(read_or_empty(dir / "source.pas"), g.source) << name << " " << describe(layout);
      // A stream left open still gets all of its own text.
      if (layout[1] == Stream::Open) {
        EXPECT_EQ(read_or_empty(dir / "fd1"), g.out) << name << " " << describe(layout);
      }
      if (layout[2] == Stream::Open) {
        EXPECT_EQ(read_or_empty(dir / "fd2"), g.err) << name << " " << describe(layout);
      }
      fs::remove(dir / "fd1");
      fs::remove(dir / "fd2");
    }
  }
  fs::remove_all(dir);
}

// Standard output (or standard error, or both) on a pipe nobody reads: the
// console text is lost, but the compiler neither dies of SIGPIPE nor loses
// the output file, and its exit code is that of the compilation.
TEST(Streams, CompilerOnABrokenPipe) {
  const fs::path dir = scratch_folder("streams", "pipe");
  const std::vector<std::vector<Stream>> layouts = {
      {Stream::Open, Stream::BrokenPipe, Stream::Open},
      {Stream::Open, Stream::Open, Stream::BrokenPipe},
      {Stream::Open, Stream::BrokenPipe, Stream::BrokenPipe},
  };
  for (const char* name : kCases) {
    const Golden g = golden(name);
    for (const auto& layout : layouts) {
      write_file(dir / "source.pas", g.source);
      fs::remove(dir / "out.asm");
      EXPECT_EQ(run(dir, {OVIK96_BIN, "source.pas", "out.asm"}, layout), g.exit) << name << " " << describe(layout);
      EXPECT_EQ(read_or_empty(dir / "out.asm"), g.output) << name << " " << describe(layout);
      if (layout[2] == Stream::Open) {
        EXPECT_EQ(read_or_empty(dir / "fd2"), g.err) << name << " " << describe(layout);
      }
      fs::remove(dir / "fd2");
    }
  }
  // A command-line error on a broken pipe keeps its exit code too.
  EXPECT_EQ(run(dir, {OVIK96_BIN}, {Stream::Open, Stream::BrokenPipe, Stream::Open}), 22);
  EXPECT_EQ(run(dir, {OVIK96_BIN, "none.pas", "out.asm"}, {Stream::Open, Stream::BrokenPipe, Stream::Open}), 22);
  fs::remove_all(dir);
}

// The simulator with all three closed: while it runs a program that loops,
// its descriptors 0-2 are /dev/null, not the program file or nothing.
TEST(Streams, SimulatorWithClosedStandardDescriptors) {
  const fs::path dir = scratch_folder("streams", "sim");
  write_file(dir / "loop.pas", "program p(a); var x: word; begin x := 1; while x = 1 do x := 1 end.");
  ASSERT_EQ(run(dir, {OVIK96_BIN, "loop.pas", "loop.asm"}, {Stream::Open, Stream::Open, Stream::Open}), 0);
  const pid_t pid = start(dir, {OVIK96_SIM_BIN, "--steps", "100000000000", "loop.asm"},
                          {Stream::Closed, Stream::Closed, Stream::Closed});
  ASSERT_GT(pid, 0);
  std::vector<std::string> targets(3);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  bool all = false;
  while (!all && std::chrono::steady_clock::now() < deadline) {
    all = true;
    for (int fd = 0; fd < 3; ++fd) {
      std::error_code ec;
      const fs::path link = fs::path("/proc") / std::to_string(pid) / "fd" / std::to_string(fd);
      targets[static_cast<size_t>(fd)] = fs::read_symlink(link, ec).string();
      if (ec || targets[static_cast<size_t>(fd)] == "/dev/null") continue;
      all = false;
    }
    // Also wait while a descriptor is still missing (before main runs).
    for (const std::string& t : targets) all = all && t == "/dev/null";
    if (!all) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  kill(pid, SIGKILL);
  finish(pid);
  for (int fd = 0; fd < 3; ++fd) EXPECT_EQ(targets[static_cast<size_t>(fd)], "/dev/null") << "descriptor " << fd;
  fs::remove_all(dir);
}

}  // namespace

// The I/O floor of a compilation: reads a source file whole in the blocks
// the compiler reads it in and writes a file of a given size in the blocks
// the compiler writes, touching no byte in between. The throughput script
// compares the compiler's time with this program's.
//
//   ovik96-io-floor SOURCE OUTPUT BYTES
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr size_t kReadBlock = 16384;   // SourceReader's buffer
constexpr size_t kWriteBlock = 65536;  // DosWriter's flush size

int fail(const char* what, const char* name) {
  std::fprintf(stderr, "ovik96-io-floor: %s %s: %s\n", what, name, std::strerror(errno));
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: ovik96-io-floor SOURCE OUTPUT BYTES\n");
    return 2;
  }
  char* end = nullptr;
  const unsigned long long total = std::strtoull(argv[3], &end, 10);
  if (end == argv[3] || *end != '\0') {
    std::fprintf(stderr, "ovik96-io-floor: not a byte count: %s\n", argv[3]);
    return 2;
  }
  const int in = open(argv[1], O_RDONLY);
  if (in < 0) return fail("cannot open", argv[1]);
  std::vector<char> block(kWriteBlock > kReadBlock ? kWriteBlock : kReadBlock, ';');
  for (;;) {
    const ssize_t n = read(in, block.data(), kReadBlock);
    if (n < 0) return fail("cannot read", argv[1]);
    if (n == 0) break;
  }
  close(in);
  const int out = open(argv[2], O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (out < 0) return fail("cannot open", argv[2]);
  for (unsigned long long left = total; left > 0;) {
    const size_t n = left < kWriteBlock ? static_cast<size_t>(left) : kWriteBlock;
    const ssize_t w = write(out, block.data(), n);
    if (w <= 0) return fail("cannot write", argv[2]);
    left -= static_cast<unsigned long long>(w);
  }
  if (close(out) != 0) return fail("cannot write", argv[2]);
  return 0;
}

// libFuzzer target: one compilation of the input as a Pascal source, in
// process, without -O (ovik_compile_fuzz) or with it (ovik_compile_opt_fuzz).
// Besides the sanitizers' checks, every run must end in one of the two exit
// codes of a compilation, with the header line written first, and no
// exception may leave compile_file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "driver/driver.h"

#ifndef OVIK_FUZZ_OPTIMIZE
#define OVIK_FUZZ_OPTIMIZE 0
#endif

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::istringstream source(std::string(reinterpret_cast<const char*>(data), size));
  std::ostringstream output, out, err;
  ovik::Options options;
  options.optimize = OVIK_FUZZ_OPTIMIZE != 0;
  const int code = ovik::compile_file(source, output, options, out, err);
  if (code != ovik::kExitSuccess && code != ovik::kExitCompileError) std::abort();
  if (output.str().rfind(";;OVIK96 Output\r\n", 0) != 0) std::abort();
  // A failed compilation says why on the standard error stream.
  if (code == ovik::kExitCompileError && err.str().empty()) std::abort();
  return 0;
}

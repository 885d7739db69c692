/*
 * Runs the compiler inside the test process over string streams, either through compile_file or
 * through the command line, and returns the exit code with the captured text.
 */
#include "support/compiler.h"

#include <sstream>

#include "driver/driver.h"

namespace ovik::testing_support {

Compilation compile_source(const std::string& source, bool optimize) {
  Compilation c;
  std::istringstream in(source);
  std::ostringstream asm_out, out, err;
  Options options;
  options.optimize = optimize;
  try {
    // When this throws, the assignment is skipped and code keeps its initial -1.
    c.code = compile_file(in, asm_out, options, out, err);
  } catch (...) {
    c.threw = true;
  }
  c.asm_text = asm_out.str();
  c.out = out.str();
  c.err = err.str();
  return c;
}

ToolRun run_compiler(const std::vector<std::string>& args) {
  std::vector<std::string> line{"ovik96"};
  line.insert(line.end(), args.begin(), args.end());
  ToolRun run;
  std::ostringstream out, err;
  run.code = run_command_line(line, out, err);
  run.out = out.str();
  run.err = err.str();
  return run;
}

}  // namespace ovik::testing_support

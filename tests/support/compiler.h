// The compiler run in-process for the test runners, with every stream
// captured.
#pragma once

#include <string>
#include <vector>

#include "support/files.h"

namespace ovik::testing_support {

struct Compilation {
  int code = -1;
  bool threw = false;    // an exception left compile_file
  std::string asm_text;  // the output file
  std::string out;       // standard output
  std::string err;       // standard error
};

// One compilation of `source` by compile_file, as the command line would do
// it with or without -O. An exception is caught and recorded; what was
// written before it is kept.
Compilation compile_source(const std::string& source, bool optimize = false);

// The command line `ovik96 args...`. File names are relative to the working
// folder, since an argument beginning with '/' is an option.
ToolRun run_compiler(const std::vector<std::string>& args);

}  // namespace ovik::testing_support

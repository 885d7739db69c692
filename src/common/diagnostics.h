// The error protocol shared by every stage: line-numbered messages, the
// standard-output and standard-error lines, and the exception that ends a
// compilation. Nothing below the entry point ever exits the process.
#pragma once

#include <initializer_list>
#include <ostream>
#include <stdexcept>
#include <string_view>

#include "common/format.h"
#include "common/messages.h"

namespace ovik {

// Thrown to end a compilation; the entry point turns it into the exit code.
struct CompileStop {
  int exit_code;
};

// A fault of the compiler itself (a combination no rule covers, a missing
// template); the entry point prints it as a numbered line and ends the
// compilation with exit code 1.
struct InternalError : std::logic_error {
  using std::logic_error::logic_error;
};

class Diagnostics {
 public:
  Diagnostics(std::ostream& out, std::ostream& err) : out_(out), err_(err) {}

  // The line counter that line-numbered messages print (owned by the tokenizer).
  void set_line_counter(const long* line) { line_ = line; }
  long current_line() const { return line_ ? *line_ : 0; }

  // "line %d: %s\n" on the error stream, then the compilation ends (exit code 1).
  [[noreturn]] void fatal_error(std::string_view message);
  // The same line; the compilation goes on.
  void report_error(std::string_view message);

  // "expected %s but found %s" on the error stream; the compilation goes on.
  void expected_but_found(std::string_view expected, std::string_view found);
  // The same line, then the numbered "syntax error": the compilation ends.
  [[noreturn]] void syntax_error(std::string_view expected, std::string_view found);
  // Raises InternalError with the text.
  [[noreturn]] static void internal_error(std::string_view what);

  // Formatted lines on the two message streams (host newlines).
  void to_stdout(std::string_view tmpl, std::initializer_list<FmtArg> args);
  void to_stderr(std::string_view tmpl, std::initializer_list<FmtArg> args);

 private:
  std::ostream& out_;
  std::ostream& err_;
  const long* line_ = nullptr;
};

// One level of a bounded recursion: counts itself into `depth` for its
// lifetime and ends the compilation with `message` (line-numbered) once the
// depth passes `limit`, before the stack can run out.
class DepthGuard {
 public:
  DepthGuard(int& depth, int limit, Diagnostics& diag, std::string_view message) : depth_(depth) {
    if (++depth_ > limit) diag.fatal_error(message);
  }
  ~DepthGuard() { --depth_; }
  DepthGuard(const DepthGuard&) = delete;
  DepthGuard& operator=(const DepthGuard&) = delete;

 private:
  int& depth_;
};

}  // namespace ovik

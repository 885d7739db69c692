// Line-numbered messages and the two message streams.
#include "common/diagnostics.h"

#include <string>

namespace ovik {

void Diagnostics::fatal_error(std::string_view message) {
  report_error(message);
  // CompileStop does not derive from std::exception, so a handler for that type lets it pass.
  throw CompileStop{1};
}

void Diagnostics::report_error(std::string_view message) {
  to_stderr(msg::kNumberedLine, {current_line(), message});
}

void Diagnostics::expected_but_found(std::string_view expected, std::string_view found) {
  to_stderr(msg::kExpectedButFound, {expected, found});
}

void Diagnostics::syntax_error(std::string_view expected, std::string_view found) {
  expected_but_found(expected, found);
  fatal_error(msg::kSyntaxError);
}

// Writes nothing itself; the exception keeps its own copy of the text, so `what` may be a
// temporary.
void Diagnostics::internal_error(std::string_view what) { throw InternalError(std::string(what)); }

void Diagnostics::to_stdout(std::string_view tmpl, std::initializer_list<FmtArg> args) {
  std::string text = format(tmpl, args);
  out_.write(text.data(), static_cast<std::streamsize>(text.size()));
}

void Diagnostics::to_stderr(std::string_view tmpl, std::initializer_list<FmtArg> args) {
  // A template that does not match its arguments throws std::logic_error here, before any byte
  // reaches the stream.
  std::string text = format(tmpl, args);
  err_.write(text.data(), static_cast<std::streamsize>(text.size()));
}

}  // namespace ovik

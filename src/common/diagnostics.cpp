// Line-numbered messages and the two message streams.
#include "common/diagnostics.h"

#include <string>

namespace ovik {

void Diagnostics::fatal_error(std::string_view message) {
  report_error(message);
  throw CompileStop{1};
}

void Diagnostics::report_error(std::string_view message) {
  to_stderr("line %d: %s\n", {current_line(), message});
}

void Diagnostics::to_stdout(std::string_view tmpl, std::initializer_list<FmtArg> args) {
  std::string text = format(tmpl, args);
  out_.write(text.data(), static_cast<std::streamsize>(text.size()));
}

void Diagnostics::to_stderr(std::string_view tmpl, std::initializer_list<FmtArg> args) {
  std::string text = format(tmpl, args);
  err_.write(text.data(), static_cast<std::streamsize>(text.size()));
}

}  // namespace ovik

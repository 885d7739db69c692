// The one formatting helper through which every output template passes.
//
// Templates are printf-style strings used verbatim. The helper understands
// exactly the conversions the compiler's templates use: %s, %c, %d and
// %X with an optional zero-padded width (%02X, %03X, %04X, %05X), plus %%.
// A hexadecimal number that the template writes as an assembler number
// ("#%03Xh", "CSEG %04Xh") and whose first digit is a letter gets one
// leading 0, because the assembler takes "A28h" for a name.
// Every argument is checked against its conversion: a %s needs text, the
// numeric conversions need a number, and the count must match. A mismatch
// is an internal error (std::logic_error), never silent garbage.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace ovik {

class FmtArg {
 public:
  FmtArg(std::string_view text) : is_text_(true), text_(text) {}  // NOLINT
  FmtArg(const char* text) : is_text_(true), text_(text) {}       // NOLINT
  FmtArg(const std::string& text) : is_text_(true), text_(text) {}  // NOLINT
  FmtArg(long long number) : number_(number) {}                     // NOLINT
  FmtArg(long number) : number_(number) {}                          // NOLINT
  FmtArg(int number) : number_(number) {}                           // NOLINT
  FmtArg(unsigned number) : number_(number) {}                      // NOLINT
  FmtArg(char c) : number_(static_cast<unsigned char>(c)) {}       // NOLINT

  bool is_text() const { return is_text_; }
  std::string_view text() const { return text_; }
  long long number() const { return number_; }

 private:
  bool is_text_ = false;
  std::string_view text_;
  long long number_ = 0;
};

// Appends the formatted template to `out`.
void format_to(std::string& out, std::string_view tmpl, std::initializer_list<FmtArg> args);

// Convenience: returns the formatted text.
std::string format(std::string_view tmpl, std::initializer_list<FmtArg> args);

}  // namespace ovik

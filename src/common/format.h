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

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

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

// The most bytes format_raw can write for this template and these
// arguments, line ends doubled.
size_t format_bound(std::string_view tmpl, std::initializer_list<FmtArg> args);

// Writes the formatted template at `out`, which has room for
// format_bound(tmpl, args) bytes, and returns the end of what it wrote.
// With `crlf` every '\n', of the template or of a text argument, is written
// as CR LF in the same pass.
char* format_raw(char* out, std::string_view tmpl, std::initializer_list<FmtArg> args, bool crlf);

// The output templates, each taken apart once into literal runs (with their
// line ends already CR LF) and conversions, so that writing one copies runs
// of known length instead of scanning the template again. A template is
// found by its address and checked against its text, so one built at run
// time is never mistaken for another; one the cache cannot hold, or whose
// conversions are faulty, goes through format_raw.
class TemplateCache {
 public:
  TemplateCache();
  // Writes like format_raw with CR LF at `out`, where `room` bytes are
  // free, and returns the end of what it wrote; nullptr, with nothing
  // written, when the room may be too small.
  char* format(char* out, size_t room, std::string_view tmpl, std::initializer_list<FmtArg> args);

 private:
  // One literal run of the text and the conversion after it.
  struct Step {
    uint32_t text = 0;      // offset in text_
    uint16_t length = 0;    // bytes of the run, line ends doubled
    char conversion = 0;    // 's', 'c', 'd', 'X', or 0 after the last run
    uint8_t width = 0;      // of %X
    bool number = false;    // a %X written as an assembler number
  };
  struct Entry {
    const char* key = nullptr;  // the template's address; nullptr: free
    uint32_t key_size = 0;
    uint32_t source = 0;        // the template's own text, in text_
    uint32_t first_step = 0;
    uint16_t steps = 0;
    uint16_t arguments = 0;
    uint32_t literal_bytes = 0;
  };
  static constexpr size_t kSlots = 1024;
  static constexpr size_t kMostEntries = kSlots / 2;
  static constexpr size_t kCopyBlock = 16;  // literal runs are copied in blocks of this size

  const Entry* find(std::string_view tmpl);
  bool compile(std::string_view tmpl, Entry& e);

  std::vector<Entry> slots_;
  std::vector<Step> steps_;
  std::string text_;
  size_t entries_ = 0;
};

}  // namespace ovik

// Checked interpreter for the printf-style output templates.
#include "common/format.h"

#include <stdexcept>

namespace ovik {

namespace {

[[noreturn]] void template_fault(std::string_view tmpl, const char* why) {
  std::string msg = "internal error: template \"";
  msg.append(tmpl);
  msg += "\": ";
  msg += why;
  throw std::logic_error(msg);
}

void append_hex(std::string& out, unsigned long long v, int width) {
  char digits[32];
  int n = 0;
  do {
    digits[n++] = "0123456789ABCDEF"[v & 0xF];
    v >>= 4;
  } while (v != 0);
  for (int i = n; i < width; ++i) out += '0';
  while (n > 0) out += digits[--n];
}

void append_decimal(std::string& out, long long v) {
  char digits[32];
  int n = 0;
  unsigned long long mag = v < 0 ? 0ULL - static_cast<unsigned long long>(v)
                                 : static_cast<unsigned long long>(v);
  do {
    digits[n++] = static_cast<char>('0' + mag % 10);
    mag /= 10;
  } while (mag != 0);
  if (v < 0) out += '-';
  while (n > 0) out += digits[--n];
}

// True when the conversion at `at` stands where a number token begins: at
// the start of the template or after a character that cannot be part of a
// name (so "r%02Xh" is a register name, "#%03Xh" and " %04Xh" numbers).
bool starts_number(std::string_view tmpl, size_t at) {
  if (at == 0) return true;
  const char c = tmpl[at - 1];
  const bool name_char = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                         c == '_' || c == '@';
  return !name_char;
}

}  // namespace

void format_to(std::string& out, std::string_view tmpl, std::initializer_list<FmtArg> args) {
  const FmtArg* arg = args.begin();
  const FmtArg* end = args.end();
  for (size_t i = 0; i < tmpl.size(); ++i) {
    if (tmpl[i] != '%') {
      // Copy the literal run up to the next conversion in one step.
      size_t next = tmpl.find('%', i);
      if (next == std::string_view::npos) next = tmpl.size();
      out.append(tmpl.substr(i, next - i));
      i = next - 1;
      continue;
    }
    const size_t conversion_start = i;
    if (++i >= tmpl.size()) template_fault(tmpl, "dangling %");
    if (tmpl[i] == '%') {
      out += '%';
      continue;
    }
    int width = 0;
    bool zero_pad = false;
    if (tmpl[i] == '0') {
      zero_pad = true;
      ++i;
    }
    while (i < tmpl.size() && tmpl[i] >= '1' && tmpl[i] <= '9') {
      width = width * 10 + (tmpl[i] - '0');
      ++i;
    }
    if (i >= tmpl.size()) template_fault(tmpl, "unfinished conversion");
    if (width != 0 && !zero_pad) template_fault(tmpl, "width without zero padding");
    if (arg == end) template_fault(tmpl, "too few arguments");
    const FmtArg& a = *arg++;
    switch (tmpl[i]) {
      case 's':
        if (!a.is_text() || width != 0) template_fault(tmpl, "%s needs text");
        out.append(a.text());
        break;
      case 'c':
        if (a.is_text() || width != 0) template_fault(tmpl, "%c needs a character");
        out += static_cast<char>(a.number());
        break;
      case 'd':
        if (a.is_text() || width != 0) template_fault(tmpl, "%d needs a number");
        append_decimal(out, a.number());
        break;
      case 'X': {
        if (a.is_text()) template_fault(tmpl, "%X needs a number");
        // %X prints the argument as an unsigned int, as printf does.
        const size_t first_digit = out.size();
        append_hex(out, static_cast<unsigned long long>(a.number()) & 0xFFFFFFFFULL, width);
        // The assembler reads a hexadecimal number only when it begins with
        // a digit ("0A28h"; "A28h" would be a name). Where the template
        // writes a number, "%X" followed by "h" and not glued to a name,
        // a number whose first digit is a letter gets one leading 0.
        if (i + 1 < tmpl.size() && tmpl[i + 1] == 'h' && starts_number(tmpl, conversion_start) &&
            out[first_digit] >= 'A')
          out.insert(first_digit, 1, '0');
        break;
      }
      default:
        template_fault(tmpl, "unknown conversion");
    }
  }
  if (arg != end) template_fault(tmpl, "too many arguments");
}

std::string format(std::string_view tmpl, std::initializer_list<FmtArg> args) {
  std::string out;
  format_to(out, tmpl, args);
  return out;
}

}  // namespace ovik

// Checked interpreter for the printf-style output templates. It writes
// straight into a buffer the caller has sized with format_bound, so one
// pass over the template makes the final bytes, line ends included.
#include "common/format.h"

#include <cstring>
#include <stdexcept>

namespace ovik {

namespace {

constexpr size_t kNumberBound = 24;  // a sign, 20 digits, a leading 0 and spare

[[noreturn]] void template_fault(std::string_view tmpl, const char* why) {
  std::string msg = "internal error: template \"";
  msg.append(tmpl);
  msg += "\": ";
  msg += why;
  throw std::logic_error(msg);
}

// Copies text, each '\n' as CR LF when crlf is set.
char* copy_text(char* out, const char* p, const char* end, bool crlf) {
  if (!crlf) {
    const size_t n = static_cast<size_t>(end - p);
    std::memcpy(out, p, n);
    return out + n;
  }
  for (; p != end; ++p) {
    const char c = *p;
    if (c == '\n') *out++ = '\r';
    *out++ = c;
  }
  return out;
}

char* put_hex(char* out, unsigned long long v, int width, bool number_token) {
  char digits[24];
  int n = 0;
  do {
    digits[n++] = "0123456789ABCDEF"[v & 0xF];
    v >>= 4;
  } while (v != 0);
  // The assembler reads a hexadecimal number only when it begins with a
  // digit ("0A28h"; "A28h" would be a name): where the template writes a
  // number, one whose first digit is a letter gets one leading 0.
  const bool letter_first = (n >= width ? digits[n - 1] : '0') >= 'A';
  if (number_token && letter_first) *out++ = '0';
  for (int i = n; i < width; ++i) *out++ = '0';
  while (n > 0) *out++ = digits[--n];
  return out;
}

char* put_decimal(char* out, long long v) {
  unsigned long long mag = v < 0 ? 0ULL - static_cast<unsigned long long>(v)
                                 : static_cast<unsigned long long>(v);
  if (v < 0) *out++ = '-';
  if (mag < 10) {
    *out++ = static_cast<char>('0' + mag);
    return out;
  }
  char digits[24];
  int n = 0;
  do {
    digits[n++] = static_cast<char>('0' + mag % 10);
    mag /= 10;
  } while (mag != 0);
  while (n > 0) *out++ = digits[--n];
  return out;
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

size_t format_bound(std::string_view tmpl, std::initializer_list<FmtArg> args) {
  size_t n = 2 * tmpl.size();
  for (const FmtArg& a : args) n += a.is_text() ? 2 * a.text().size() : kNumberBound;
  return n;
}

char* format_raw(char* out, std::string_view tmpl, std::initializer_list<FmtArg> args, bool crlf) {
  const FmtArg* arg = args.begin();
  const FmtArg* const end = args.end();
  const char* const base = tmpl.data();
  const size_t size = tmpl.size();
  size_t i = 0;
  while (i < size) {
    // The literal run up to the next conversion, line ends translated.
    size_t run = i;
    while (run < size && base[run] != '%') ++run;
    out = copy_text(out, base + i, base + run, crlf);
    if (run == size) break;
    const size_t conversion_start = run;
    i = run + 1;
    if (i >= size) template_fault(tmpl, "dangling %");
    if (base[i] == '%') {
      *out++ = '%';
      ++i;
      continue;
    }
    int width = 0;
    bool zero_pad = false;
    if (base[i] == '0') {
      zero_pad = true;
      ++i;
    }
    while (i < size && base[i] >= '1' && base[i] <= '9') {
      width = width * 10 + (base[i] - '0');
      ++i;
    }
    if (i >= size) template_fault(tmpl, "unfinished conversion");
    if (width != 0 && !zero_pad) template_fault(tmpl, "width without zero padding");
    if (width > 16) template_fault(tmpl, "width above 16");
    if (arg == end) template_fault(tmpl, "too few arguments");
    const FmtArg& a = *arg++;
    switch (base[i]) {
      case 's': {
        if (!a.is_text() || width != 0) template_fault(tmpl, "%s needs text");
        const std::string_view t = a.text();
        out = copy_text(out, t.data(), t.data() + t.size(), crlf);
        break;
      }
      case 'c':
        if (a.is_text() || width != 0) template_fault(tmpl, "%c needs a character");
        if (crlf && static_cast<char>(a.number()) == '\n') *out++ = '\r';
        *out++ = static_cast<char>(a.number());
        break;
      case 'd':
        if (a.is_text() || width != 0) template_fault(tmpl, "%d needs a number");
        out = put_decimal(out, a.number());
        break;
      case 'X':
        if (a.is_text()) template_fault(tmpl, "%X needs a number");
        // %X prints the argument as an unsigned int, as printf does.
        out = put_hex(out, static_cast<unsigned long long>(a.number()) & 0xFFFFFFFFULL, width,
                      i + 1 < size && base[i + 1] == 'h' && starts_number(tmpl, conversion_start));
        break;
      default:
        template_fault(tmpl, "unknown conversion");
    }
    ++i;
  }
  if (arg != end) template_fault(tmpl, "too many arguments");
  return out;
}

TemplateCache::TemplateCache() : slots_(kSlots) {
  text_.reserve(8192);
  steps_.reserve(1024);
}

bool TemplateCache::compile(std::string_view tmpl, Entry& e) {
  if (tmpl.size() > 0xFFFF) return false;
  const size_t text_start = text_.size();
  const size_t steps_start = steps_.size();
  e.source = static_cast<uint32_t>(text_.size());
  text_.append(tmpl);
  e.first_step = static_cast<uint32_t>(steps_.size());
  e.literal_bytes = 0;
  e.arguments = 0;
  const char* const base = tmpl.data();
  const size_t size = tmpl.size();
  for (size_t i = 0;;) {
    Step st;
    st.text = static_cast<uint32_t>(text_.size());
    // The literal run, "%%" included, up to the next argument's conversion.
    for (; i < size; ++i) {
      if (base[i] == '%') {
        if (i + 1 < size && base[i + 1] == '%') {
          text_ += '%';
          ++i;
          continue;
        }
        break;
      }
      if (base[i] == '\n') text_ += '\r';
      text_ += base[i];
    }
    st.length = static_cast<uint16_t>(text_.size() - st.text);
    e.literal_bytes += st.length;
    if (i < size) {
      // A conversion of the kinds format_raw takes; anything else is left
      // to format_raw, which reports it.
      const size_t conversion_start = i++;
      int width = 0;
      bool zero_pad = false;
      if (i < size && base[i] == '0') {
        zero_pad = true;
        ++i;
      }
      while (i < size && base[i] >= '1' && base[i] <= '9') width = width * 10 + (base[i++] - '0');
      const char c = i < size ? base[i] : '\0';
      const bool ok = (c == 'X' && (width != 0 || !zero_pad) && width <= 16) ||
                      ((c == 's' || c == 'c' || c == 'd') && width == 0 && !zero_pad);
      if (!ok) {
        text_.resize(text_start);
        steps_.resize(steps_start);
        return false;
      }
      st.conversion = c;
      st.width = static_cast<uint8_t>(width);
      st.number = c == 'X' && i + 1 < size && base[i + 1] == 'h' && starts_number(tmpl, conversion_start);
      ++i;
      ++e.arguments;
    }
    steps_.push_back(st);
    if (st.conversion == 0) break;
  }
  // Room to copy the last run in whole blocks.
  text_.append(kCopyBlock, '\0');
  e.steps = static_cast<uint16_t>(steps_.size() - e.first_step);
  e.key = tmpl.data();
  e.key_size = static_cast<uint32_t>(size);
  return true;
}

namespace {

// Equal texts of the same length, compared eight bytes at a time without
// reading past either end.
bool same_text(const char* a, const char* b, size_t n) {
  if (n >= 8) {
    uint64_t x, y;
    for (size_t k = 0; k + 8 <= n; k += 8) {
      std::memcpy(&x, a + k, 8);
      std::memcpy(&y, b + k, 8);
      if (x != y) return false;
    }
    std::memcpy(&x, a + n - 8, 8);
    std::memcpy(&y, b + n - 8, 8);
    return x == y;
  }
  for (size_t k = 0; k < n; ++k)
    if (a[k] != b[k]) return false;
  return true;
}

}  // namespace

const TemplateCache::Entry* TemplateCache::find(std::string_view tmpl) {
  const auto address = reinterpret_cast<uintptr_t>(tmpl.data());
  for (size_t slot = ((address >> 3) ^ (address >> 13)) & (kSlots - 1);; slot = (slot + 1) & (kSlots - 1)) {
    Entry& e = slots_[slot];
    if (e.key == tmpl.data() && e.key_size == tmpl.size()) {
      // The same address may hold another text by now (a template built at
      // run time); such a one is formatted afresh.
      return same_text(text_.data() + e.source, tmpl.data(), tmpl.size()) ? &e : nullptr;
    }
    if (e.key == nullptr) {
      if (entries_ >= kMostEntries || tmpl.data() == nullptr || !compile(tmpl, e)) return nullptr;
      ++entries_;
      return &e;
    }
  }
}

char* TemplateCache::format(char* const start, size_t room, std::string_view tmpl,
                            std::initializer_list<FmtArg> args) {
  const Entry* e = find(tmpl);
  if (e == nullptr || e->arguments != args.size()) {
    if (format_bound(tmpl, args) > room) return nullptr;
    return format_raw(start, tmpl, args, true);
  }
  size_t need = e->literal_bytes + kCopyBlock;
  for (const FmtArg& a : args) need += a.is_text() ? 2 * a.text().size() : kNumberBound;
  if (need > room) return nullptr;
  char* out = start;
  const FmtArg* arg = args.begin();
  const char* const text = text_.data();
  for (const Step* st = steps_.data() + e->first_step;; ++st) {
    // Runs are short: copy a whole block, past the run's end if need be (the
    // room has a block to spare), then step over the run alone.
    const char* from = text + st->text;
    std::memcpy(out, from, kCopyBlock);
    for (size_t done = kCopyBlock; done < st->length; done += kCopyBlock)
      std::memcpy(out + done, from + done, kCopyBlock);
    out += st->length;
    if (st->conversion == 0) return out;
    // A conversion step always has its argument: the entry was chosen for
    // this many arguments.
    const FmtArg& a = *arg;
    switch (st->conversion) {
      case 's': {
        if (!a.is_text()) return format_raw(start, tmpl, args, true);
        out = copy_text(out, a.text().data(), a.text().data() + a.text().size(), true);
        break;
      }
      case 'c':
        if (a.is_text()) return format_raw(start, tmpl, args, true);
        if (static_cast<char>(a.number()) == '\n') *out++ = '\r';
        *out++ = static_cast<char>(a.number());
        break;
      case 'd':
        if (a.is_text()) return format_raw(start, tmpl, args, true);
        out = put_decimal(out, a.number());
        break;
      default:  // 'X'
        if (a.is_text()) return format_raw(start, tmpl, args, true);
        out = put_hex(out, static_cast<unsigned long long>(a.number()) & 0xFFFFFFFFULL, st->width, st->number);
        break;
    }
    ++arg;
  }
}

void format_to(std::string& out, std::string_view tmpl, std::initializer_list<FmtArg> args) {
  const size_t at = out.size();
  out.resize(at + format_bound(tmpl, args));
  char* const last = format_raw(out.data() + at, tmpl, args, false);
  out.resize(static_cast<size_t>(last - out.data()));
}

std::string format(std::string_view tmpl, std::initializer_list<FmtArg> args) {
  std::string out;
  format_to(out, tmpl, args);
  return out;
}

}  // namespace ovik
